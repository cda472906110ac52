#pragma once

#include "platform/core/CString.h"
#include "platform/gui/CButton.h"
#include "platform/gui/CDataExchange.h"

// Data exchange for one control each. An id without a control fails the exchange.

// Binds the member to the control at the first exchange, in either direction.
void DDX_Control(CDataExchange* pDX, int nIDC, CButton& rControl);
// The control's whole text, CP932. Throws CMemoryException when memory runs out, in either
// direction; the member, or the control, then keeps its text.
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
// 0 clear, 1 ticked.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
