// Finds a top-level window by its title, as Windows' own tools do, waits until it has painted
// and prints its client area as WIDTHxHEIGHT; with "close" it then asks the window to close.
// make test-windows checks the installed program with it.
//
// Usage: find_window TITLE SECONDS [close]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: find_window TITLE SECONDS [close]\n");
        return 2;
    }
    const ULONGLONG deadline = GetTickCount64() + 1000ull * std::strtoul(argv[2], nullptr, 10);
    HWND window;
    while (!(window = FindWindowA(nullptr, argv[1])) || !IsWindowVisible(window)) {
        if (GetTickCount64() > deadline) {
            std::fprintf(stderr, "no window \"%s\"\n", argv[1]);
            return 1;
        }
        Sleep(100);
    }
    // Sent to another program's window, this returns once that program has painted it.
    UpdateWindow(window);
    RECT client;
    GetClientRect(window, &client);
    std::printf("%ldx%ld\n", client.right - client.left, client.bottom - client.top);
    if (argc > 3 && std::strcmp(argv[3], "close") == 0)
        PostMessageA(window, WM_CLOSE, 0, 0);
    return 0;
}
