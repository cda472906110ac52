#pragma once

#include "platform/core/CString.h"
#include "platform/core/WinDef.h"

// Cuts the address text that follows the label "ADDRESS:" (any letter case) out of a check
// page. TRUE: processed; `strAddress` holds the address, or is unchanged when the page has
// none. FALSE: the page is not well-formed CP932 and `strAddress` is unchanged.
// Throws CMemoryException when memory runs out.
BOOL ParseCheckPage(const CString& strPage, CString& strAddress);
