/*
 * Takes the system clock's time and formats a moment through a local calendar time and a fixed
 * buffer.
 */
#include "platform/files/CTime.h"

CTime CTime::GetCurrentTime() {
    return CTime(std::time(nullptr));
}

CString CTime::Format(const char* format) const {
    std::tm local;
    if (!::localtime_r(&m_time, &local))
        return CString();
    char text[128];
    // strftime returns 0 when the text and its zero byte do not fit.
    std::size_t length = std::strftime(text, sizeof text, format, &local);
    return CString(text, static_cast<int>(length));
}
