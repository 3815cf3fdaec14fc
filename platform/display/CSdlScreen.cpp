#include "platform/display/CSdlScreen.h"

#include "platform/base/VirtualKeys.h"
#include "platform/display/ScreenTurn.h"
#include "platform/sys/CodePage.h"
#include "platform/sys/IdleTimer.h"
#include "platform/sys/ProgramIdentity.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The one open screen, for the idle-reset handler, which is a plain function.
CSdlScreen* g_openScreen = nullptr;

struct KeyMapping {
    SDL_Keycode sdl;
    uint32_t key;
};

constexpr std::array kKeyMappings{
    KeyMapping{SDLK_BACKSPACE, VK_BACK},  KeyMapping{SDLK_TAB, VK_TAB},       KeyMapping{SDLK_RETURN, VK_RETURN},
    KeyMapping{SDLK_KP_ENTER, VK_RETURN}, KeyMapping{SDLK_LSHIFT, VK_SHIFT},  KeyMapping{SDLK_RSHIFT, VK_SHIFT},
    KeyMapping{SDLK_LCTRL, VK_CONTROL},   KeyMapping{SDLK_RCTRL, VK_CONTROL}, KeyMapping{SDLK_LALT, VK_MENU},
    KeyMapping{SDLK_RALT, VK_MENU},       KeyMapping{SDLK_ESCAPE, VK_ESCAPE}, KeyMapping{SDLK_SPACE, VK_SPACE},
    KeyMapping{SDLK_PAGEUP, VK_PRIOR},    KeyMapping{SDLK_PAGEDOWN, VK_NEXT}, KeyMapping{SDLK_END, VK_END},
    KeyMapping{SDLK_HOME, VK_HOME},       KeyMapping{SDLK_LEFT, VK_LEFT},     KeyMapping{SDLK_UP, VK_UP},
    KeyMapping{SDLK_RIGHT, VK_RIGHT},     KeyMapping{SDLK_DOWN, VK_DOWN},     KeyMapping{SDLK_INSERT, VK_INSERT},
    KeyMapping{SDLK_DELETE, VK_DELETE},
};

bool VirtualKeyFromSdl(SDL_Keycode sdl, uint32_t* key)
{
    if (sdl >= SDLK_a && sdl <= SDLK_z) {
        *key = static_cast<uint32_t>('A' + (sdl - SDLK_a));
        return true;
    }
    if (sdl >= SDLK_0 && sdl <= SDLK_9) {
        *key = static_cast<uint32_t>('0' + (sdl - SDLK_0));
        return true;
    }
    if (sdl >= SDLK_F1 && sdl <= SDLK_F12) {
        *key = VK_F1 + static_cast<uint32_t>(sdl - SDLK_F1);
        return true;
    }
    for (const KeyMapping& mapping : kKeyMappings) {
        if (mapping.sdl == sdl) {
            *key = mapping.key;
            return true;
        }
    }
    return false;
}

// SDL falls back to a driver that draws nowhere when it finds no display; such a window is one nobody
// sees, so it counts as no display unless SDL_VIDEODRIVER asks for that driver by name.
bool ShowsOnADisplay()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr)
        return false;
    if (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0)
        return true;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return asked != nullptr && std::strcmp(asked, driver) == 0;
}

// Without WAYLAND_DISPLAY there is no Wayland desktop to reach, and trying libwayland anyway only makes it
// print a complaint of its own about XDG_RUNTIME_DIR before the program's one line: SDL then tries its other
// drivers, in its own order. A driver named in SDL_VIDEODRIVER is tried as asked.
void LeaveOutWaylandWithoutItsDisplay()
{
    if (SDL_getenv("SDL_VIDEODRIVER") != nullptr || SDL_getenv("WAYLAND_DISPLAY") != nullptr)
        return;
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* name = SDL_GetVideoDriver(i);
        if (std::strcmp(name, "wayland") == 0)
            continue;
        if (!drivers.empty())
            drivers += ',';
        drivers += name;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

std::string SdlFailure(const char* what)
{
    return std::string(what) + ": " + SDL_GetError();
}

} // namespace

CSdlScreen::~CSdlScreen()
{
    if (g_openScreen == this) {
        SetIdleResetHandler(nullptr);
        g_openScreen = nullptr;
    }
    if (m_scaled)
        SDL_FreeSurface(m_scaled);
    if (m_window)
        SDL_DestroyWindow(m_window);
    if (m_videoInitialised)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool CSdlScreen::Open(SIZE size, int scale, std::string* error)
{
    if (g_openScreen != nullptr || m_videoInitialised) {
        *error = "an SDL screen is open already";
        return false;
    }
    m_size = size;
    m_scale = std::max(scale, 1);
    // The program handles SIGINT, SIGTERM and SIGHUP itself (CQuitSignals), and holds the screensaver off only while
    // it resets the idle timer; one click on the close button is one Close. A tap that brings the window
    // to the front is a tap as well, as on the handheld, where no tap is spent on focus.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    LeaveOutWaylandWithoutItsDisplay();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        *error = SdlFailure("cannot start SDL video");
        return false;
    }
    m_videoInitialised = true;
    if (!ShowsOnADisplay()) {
        *error = "no display to open the window on (no X11 or Wayland desktop, and no framebuffer)";
        return false;
    }
    // On a framebuffer the window is the whole display; the screen is centred on it at the largest
    // whole-number scale that fits.
    m_fullScreen = std::strcmp(SDL_GetCurrentVideoDriver(), "kmsdrm") == 0;
    // On X11 the window's pixels go to the server as they are (shared memory where it can), with no
    // OpenGL context and its rasteriser threads behind them; the other drivers have no such path and
    // keep SDL's own.
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    Uint32 flags = m_fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
    m_window = SDL_CreateWindow(CurrentProgramIdentity().displayName, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                m_size.cx * m_scale, m_size.cy * m_scale, flags);
    if (m_window == nullptr) {
        *error = SdlFailure("cannot open the window");
        return false;
    }
    m_backBuffer.Resize(m_size.cx, m_size.cy);
    if (!UpdateLayout()) {
        *error = SdlFailure("cannot draw into the window");
        return false;
    }
    Redraw();
    SDL_StartTextInput();
    g_openScreen = this;
    SetIdleResetHandler(&CSdlScreen::OnIdleReset);
    return true;
}

// The screen is scaled into the window at the largest whole number that fits, centred; false when the
// window has no surface to draw into.
bool CSdlScreen::UpdateLayout()
{
    SDL_Surface* window = SDL_GetWindowSurface(m_window);
    if (window == nullptr)
        return false;
    m_drawScale = std::max(1, std::min(window->w / m_size.cx, window->h / m_size.cy));
    m_drawX = std::max(0, (window->w - m_size.cx * m_drawScale) / 2);
    m_drawY = std::max(0, (window->h - m_size.cy * m_drawScale) / 2);
    if (m_scaled) {
        SDL_FreeSurface(m_scaled);
        m_scaled = nullptr;
    }
    // RGB888 is 32 bits a pixel, 0x00RRGGBB: the back buffer's own layout, which X11 windows of 24 bits
    // share, so the screen is scaled straight into them.
    if (window->format->format == SDL_PIXELFORMAT_RGB888)
        return true;
    m_scaled = SDL_CreateRGBSurfaceWithFormat(0, window->w, window->h, 32, SDL_PIXELFORMAT_RGB888);
    return m_scaled != nullptr;
}

// The whole window: black around the screen, and the screen.
void CSdlScreen::Redraw()
{
    SDL_Surface* window = SDL_GetWindowSurface(m_window);
    if (window == nullptr)
        return;
    SDL_FillRect(window, nullptr, SDL_MapRGB(window->format, 0, 0, 0));
    Present(m_backBuffer.Bounds());
    SDL_UpdateWindowSurface(m_window);
}

// Scales a part of the back buffer into target, the window's size, each pixel a square block; in a
// window too small for the screen, what does not fit is left out.
void CSdlScreen::Show(SDL_Surface* target, const RECT& part)
{
    const int scale = m_drawScale;
    const RECT fits{0, 0, (target->w - m_drawX) / scale, (target->h - m_drawY) / scale};
    const RECT area = IntersectRects(part, fits);
    for (int y = area.top; y < area.bottom; ++y) {
        const uint32_t* source = m_backBuffer.Row(y) + area.left;
        auto* first = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) +
                                                  static_cast<ptrdiff_t>(m_drawY + y * scale) * target->pitch) +
                      m_drawX + area.left * scale;
        uint32_t* pixel = first;
        for (int x = area.left; x < area.right; ++x, ++source)
            pixel = std::fill_n(pixel, scale, *source);
        const size_t rowBytes = static_cast<size_t>(pixel - first) * sizeof(uint32_t);
        for (int copy = 1; copy < scale; ++copy)
            std::memcpy(reinterpret_cast<uint8_t*>(first) + static_cast<ptrdiff_t>(copy) * target->pitch, first,
                        rowBytes);
    }
}

// Only the part that changed is scaled and sent to the window; a window of another pixel layout gets it
// through the scaled picture, converted on the way.
void CSdlScreen::Present(const RECT& area)
{
    RECT clipped = IntersectRects(area, m_backBuffer.Bounds());
    SDL_Surface* window = SDL_GetWindowSurface(m_window);
    if (clipped.IsEmpty() || window == nullptr)
        return;
    SDL_Surface* target = m_scaled ? m_scaled : window;
    if (window->w != target->w || window->h != target->h ||
        (!m_scaled && window->format->format != SDL_PIXELFORMAT_RGB888)) {
        if (UpdateLayout())
            Redraw();
        return;
    }
    Show(target, clipped);
    SDL_Rect rect{m_drawX + clipped.left * m_drawScale, m_drawY + clipped.top * m_drawScale,
                  clipped.Width() * m_drawScale, clipped.Height() * m_drawScale};
    if (m_scaled) {
        SDL_Rect converted = rect;
        SDL_BlitSurface(m_scaled, &rect, window, &converted);
    }
    SDL_UpdateWindowSurfaceRects(m_window, &rect, 1);
}

bool CSdlScreen::NextEvent(uint32_t timeoutMs, ScreenEvent* event)
{
    uint32_t start = SDL_GetTicks();
    for (;;) {
        UpdateScreensaver();
        uint32_t elapsed = SDL_GetTicks() - start;
        SDL_Event sdl;
        if (elapsed >= timeoutMs) {
            if (!SDL_PollEvent(&sdl))
                return false;
        } else if (!SDL_WaitEventTimeout(&sdl, static_cast<int>(std::min(timeoutMs - elapsed, kPollSliceMs)))) {
            continue;
        }
        if (Translate(sdl, event))
            return true;
    }
}

bool CSdlScreen::Translate(const SDL_Event& sdl, ScreenEvent* event)
{
    *event = ScreenEvent{};
    int windowWidth = 0, windowHeight = 0;
    switch (sdl.type) {
    case SDL_QUIT:
        event->type = ScreenEventType::Close;
        return true;
    case SDL_WINDOWEVENT:
        if (sdl.window.event == SDL_WINDOWEVENT_CLOSE) {
            event->type = ScreenEventType::Close;
            return true;
        }
        if (sdl.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            UpdateLayout();
        if (sdl.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || sdl.window.event == SDL_WINDOWEVENT_EXPOSED)
            Redraw();
        return false;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        // Where SDL keeps the window's pixels in a texture, they may be gone; the back buffer holds the
        // latest picture.
        Redraw();
        return false;
    // Mouse events that SDL makes up from touches are skipped: the finger events carry those touches.
    case SDL_MOUSEBUTTONDOWN:
        if (sdl.button.which == SDL_TOUCH_MOUSEID || sdl.button.button != SDL_BUTTON_LEFT || m_penDown)
            return false;
        return TranslatePenDown(sdl.button.x, sdl.button.y, event);
    case SDL_MOUSEMOTION:
        if (sdl.motion.which == SDL_TOUCH_MOUSEID || !m_penDown || m_penIsFinger)
            return false;
        return TranslatePenMotion(ScreenEventType::PenMove, sdl.motion.x, sdl.motion.y, event);
    case SDL_MOUSEBUTTONUP:
        if (sdl.button.which == SDL_TOUCH_MOUSEID || sdl.button.button != SDL_BUTTON_LEFT || !m_penDown ||
            m_penIsFinger)
            return false;
        return TranslatePenMotion(ScreenEventType::PenUp, sdl.button.x, sdl.button.y, event);
    // Finger positions are fractions of the window; only the first finger down is the pen.
    case SDL_FINGERDOWN:
        if (sdl.tfinger.touchId == SDL_MOUSE_TOUCHID || m_penDown)
            return false;
        SDL_GetWindowSize(m_window, &windowWidth, &windowHeight);
        if (!TranslatePenDown(static_cast<int>(sdl.tfinger.x * static_cast<float>(windowWidth)),
                              static_cast<int>(sdl.tfinger.y * static_cast<float>(windowHeight)), event))
            return false;
        m_penIsFinger = true;
        m_penFinger = sdl.tfinger.fingerId;
        return true;
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        if (!m_penDown || !m_penIsFinger || sdl.tfinger.fingerId != m_penFinger)
            return false;
        SDL_GetWindowSize(m_window, &windowWidth, &windowHeight);
        return TranslatePenMotion(sdl.type == SDL_FINGERUP ? ScreenEventType::PenUp : ScreenEventType::PenMove,
                                  static_cast<int>(sdl.tfinger.x * static_cast<float>(windowWidth)),
                                  static_cast<int>(sdl.tfinger.y * static_cast<float>(windowHeight)), event);
    case SDL_KEYDOWN:
        return TranslateKey(sdl, event);
    case SDL_TEXTINPUT:
        event->type = ScreenEventType::Text;
        event->text = Utf8ToWide(sdl.text.text);
        return !event->text.empty();
    default:
        return false;
    }
}

bool CSdlScreen::TranslateKey(const SDL_Event& sdl, ScreenEvent* event)
{
    if (sdl.key.keysym.sym == SDLK_r && (sdl.key.keysym.mod & KMOD_CTRL) != 0) {
        if (sdl.key.repeat != 0)
            return false;
        Turn(event);
        return true;
    }
    if (!VirtualKeyFromSdl(sdl.key.keysym.sym, &event->key))
        return false;
    event->type = ScreenEventType::Key;
    return true;
}

bool CSdlScreen::TranslatePenDown(int windowX, int windowY, ScreenEvent* event)
{
    int x = 0, y = 0;
    if (!ToScreen(windowX, windowY, &x, &y))
        return false;
    m_penDown = true;
    m_penIsFinger = false;
    event->type = m_doubleTap.IsDoubleTap(SDL_GetTicks(), x, y) ? ScreenEventType::PenDouble : ScreenEventType::PenDown;
    event->x = x;
    event->y = y;
    return true;
}

bool CSdlScreen::TranslatePenMotion(ScreenEventType type, int windowX, int windowY, ScreenEvent* event)
{
    // While the pen is down it may leave the drawn screen; it is held at the screen's edge, as a pen is
    // at the edge of a real screen.
    int x = 0, y = 0;
    ToScreen(windowX, windowY, &x, &y);
    ClampToScreen(&x, &y);
    if (type == ScreenEventType::PenUp)
        m_penDown = false;
    event->type = type;
    event->x = x;
    event->y = y;
    return true;
}

bool CSdlScreen::ToScreen(int windowX, int windowY, int* x, int* y) const
{
    int dx = windowX - m_drawX;
    int dy = windowY - m_drawY;
    // Division rounds towards zero; a point just left of or above the screen must not land on pixel 0.
    *x = dx < 0 ? -1 : dx / m_drawScale;
    *y = dy < 0 ? -1 : dy / m_drawScale;
    return *x >= 0 && *y >= 0 && *x < m_size.cx && *y < m_size.cy;
}

void CSdlScreen::ClampToScreen(int* x, int* y) const
{
    *x = std::clamp(*x, 0, static_cast<int>(m_size.cx) - 1);
    *y = std::clamp(*y, 0, static_cast<int>(m_size.cy) - 1);
}

void CSdlScreen::Turn(ScreenEvent* event)
{
    m_size = TurnedScreenSize(m_size);
    m_backBuffer.Resize(m_size.cx, m_size.cy);
    if (!m_fullScreen)
        SDL_SetWindowSize(m_window, m_size.cx * m_scale, m_size.cy * m_scale);
    if (!UpdateLayout())
        std::fprintf(stderr, "%s: %s\n", CurrentProgramIdentity().name,
                     SdlFailure("cannot draw into the window").c_str());
    Redraw();
    event->type = ScreenEventType::Resize;
    event->x = m_size.cx;
    event->y = m_size.cy;
}

void CSdlScreen::OnIdleReset()
{
    if (g_openScreen == nullptr)
        return;
    g_openScreen->m_idle.NoteReset(SDL_GetTicks());
    g_openScreen->UpdateScreensaver();
}

void CSdlScreen::UpdateScreensaver()
{
    bool inhibit = m_idle.ShouldInhibit(SDL_GetTicks());
    if (inhibit == m_screensaverInhibited)
        return;
    if (inhibit)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
    m_screensaverInhibited = inhibit;
}
