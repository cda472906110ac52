/*
 * Ends a failed transfer by throwing out of the exchange routine.
 */
#include "platform/gui/CDataExchange.h"

void CDataExchange::Fail() {
    throw CUserException();
}
