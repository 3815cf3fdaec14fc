#pragma once
// The screen as an SDL2 window on a desktop (X11, Wayland) or full-screen on a framebuffer
// (SDL_VIDEODRIVER=kmsdrm); see docs/display.md. The handheld's screen is drawn at a whole-number scale
// with nearest-pixel scaling, so every pixel stays sharp.
//
// Input: the left mouse button and the first finger on a touch panel are the pen; keys become
// virtual-key codes and typed characters text; Ctrl+R turns the screen between portrait and landscape.
// The window's close button asks the program to close. It runs on the real clock.

#include "platform/display/CDoubleTapDetector.h"
#include "platform/display/CIdleInhibitor.h"
#include "platform/display/CSdlSound.h"
#include "platform/win/IScreen.h"

#include <string>

struct SDL_Window;
struct SDL_Surface;
union SDL_Event;

class CSdlScreen final : public IScreen {
public:
    CSdlScreen() = default;
    CSdlScreen(const CSdlScreen&) = delete;
    CSdlScreen& operator=(const CSdlScreen&) = delete;
    ~CSdlScreen() override;

    // Opens the window for a screen of size pixels, scale times larger on the desktop. One screen at a
    // time; false with SDL's reason in error.
    bool Open(SIZE size, int scale, std::string* error);

    SIZE Size() const override { return m_size; }
    CSurface& BackBuffer() override { return m_backBuffer; }
    void Present(const RECT& area) override;
    bool NextEvent(uint32_t timeoutMs, ScreenEvent* event) override;
    ISoundOutput& Sound() override { return m_sound; }

private:
    // How long a wait may last before the idle inhibition is looked at again: well within the five
    // seconds after which the screensaver is allowed, and few enough wake-ups that an idle window
    // costs next to nothing.
    static constexpr uint32_t kPollSliceMs = 500;

    static void OnIdleReset();
    void UpdateScreensaver();

    bool UpdateLayout();
    void Redraw();
    void Show(SDL_Surface* target, const RECT& part);
    void Turn(ScreenEvent* event);

    // Turns an SDL event into a screen event; false for events the program does not see.
    bool Translate(const SDL_Event& sdl, ScreenEvent* event);
    bool TranslateKey(const SDL_Event& sdl, ScreenEvent* event);
    bool TranslatePenDown(int windowX, int windowY, ScreenEvent* event);
    bool TranslatePenMotion(ScreenEventType type, int windowX, int windowY, ScreenEvent* event);
    // Window pixels to screen pixels; false outside the drawn screen.
    bool ToScreen(int windowX, int windowY, int* x, int* y) const;
    void ClampToScreen(int* x, int* y) const;

    SIZE m_size;
    int m_scale = 1;
    bool m_fullScreen = false;
    bool m_videoInitialised = false;
    SDL_Window* m_window = nullptr;
    CSurface m_backBuffer;
    // For a window whose pixels are laid out otherwise than the back buffer's: the scaled picture, the
    // window's size, from which changed parts are copied into the window, converted. Null when the
    // screen is scaled straight into the window.
    SDL_Surface* m_scaled = nullptr;
    CSdlSound m_sound;

    // Where the screen is drawn in the window: its top-left corner and the scale actually used.
    int m_drawX = 0;
    int m_drawY = 0;
    int m_drawScale = 1;

    bool m_penDown = false;
    bool m_penIsFinger = false;
    int64_t m_penFinger = 0;
    CDoubleTapDetector m_doubleTap;

    CIdleInhibitor m_idle;
    bool m_screensaverInhibited = false;
};
