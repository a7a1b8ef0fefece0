// Waits for the X server of DISPLAY to accept a connection. Kept apart from the test main
// because Xlib's macros clash with other headers.
#include <X11/Xlib.h>

#include <chrono>
#include <thread>

bool esperarServidorX(int limiteMs)
{
    const auto fim = std::chrono::steady_clock::now() + std::chrono::milliseconds(limiteMs);
    for (;;) {
        if (Display* display = XOpenDisplay(nullptr)) {
            XCloseDisplay(display);
            return true;
        }
        if (std::chrono::steady_clock::now() >= fim)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}
