#include "platform/net/win32/ConnectRoutes.h"

void RouteUrl(std::string& /*url*/, std::string& /*headers*/) {}
