#include "platform/gui/DesktopSession.h"

#include "platform/gui/SessionEnd.h"
#include "platform/gui/win32/session/SessionApi.h"

namespace {

// The hidden window that hears of the session's end, and the restart an installer may ask for.
class WindowsSide : public DesktopSession::SystemSide {
public:
    WindowsSide() : m_sessionWindow(SessionApi::CreateSessionWindow(&EndRunForSession)) {
        SessionApi::RegisterForRestart();
    }
    ~WindowsSide() override {
        if (m_sessionWindow)
            SessionApi::DestroySessionWindow(m_sessionWindow);
    }
    WindowsSide(const WindowsSide&) = delete;
    WindowsSide& operator=(const WindowsSide&) = delete;

private:
    void* m_sessionWindow;
};

} // namespace

// Windows hands the program no arguments that it reads.
std::unique_ptr<DesktopSession::SystemSide> DesktopSession::OpenSystemSide(int&, char**) {
    return std::make_unique<WindowsSide>();
}
