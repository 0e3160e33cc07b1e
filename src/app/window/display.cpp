#include "app/window/display.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>
#include <stb_image_write.h>

#include <fmt/format.h>

namespace app::window {

Display::SdlStarted::~SdlStarted() { SDL_Quit(); }
void Display::WindowDelete::operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
void Display::ContextDelete::operator()(void* c) const { SDL_GL_DeleteContext(c); }
void Display::ImGuiDelete::operator()(ImGuiContext* c) const { ImGui::DestroyContext(c); }
Display::BackendsStarted::~BackendsStarted() {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
}

std::string Display::open_context(const std::string& title, int width, int height, bool es) {
    context_.reset();
    window_.reset();
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);  // the world in 3D
    // The attributes choose how SDL reaches GL (EGL or GLX), which it settles when the window is made.
    window_.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_SHOWN | SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window_) {
        return SDL_GetError();
    }
    context_.reset(SDL_GL_CreateContext(window_.get()));
    if (!context_) {
        return SDL_GetError();
    }
    gles_ = es;
    return {};
}

std::variant<std::unique_ptr<Display>, std::string> Display::open(const std::string& title, int width, int height) {
    std::unique_ptr<Display> d(new Display());
    // A gamepad walks the screens as the keys do; one that cannot be opened is simply not heard.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
        return fmt::format("cannot open a window: {}", SDL_GetError());
    }
    d->sdl_.emplace();
    (void)SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    // With no display it can reach, SDL falls back to drawing off screen without a word: the game
    // would play where nobody sees it. Only a driver asked for by name may be one of those.
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver != nullptr && std::getenv("SDL_VIDEODRIVER") == nullptr &&
                                                           (std::strcmp(driver, "offscreen") == 0 ||
                                                            std::strcmp(driver, "dummy") == 0)) {
        return fmt::format("cannot open a window: no display can be reached (SDL found only its {} driver)", driver);
    }
    // OpenGL ES 3.0 is what phones and browsers (WebGL 2) have; a desktop that offers no ES context
    // has GL 3.3 core, which runs the same shaders.
    if (const std::string es_error = d->open_context(title, width, height, true); !es_error.empty()) {
        if (const std::string gl_error = d->open_context(title, width, height, false); !gl_error.empty()) {
            return fmt::format("cannot draw in the window: no OpenGL ES 3.0 context ({}) nor a GL 3.3 core one ({})",
                               es_error, gl_error);
        }
    }
    // Frames are paced by the loop, not by the screen's refresh.
    SDL_GL_SetSwapInterval(0);
    IMGUI_CHECKVERSION();
    d->imgui_.reset(ImGui::CreateContext());
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini left behind in the player's folder
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(d->window_.get(), d->context_.get());
    ImGui_ImplOpenGL3_Init(d->gles_ ? "#version 300 es" : "#version 330 core");
    d->backends_.emplace();
    return d;
}

Display::~Display() = default;

void Display::begin_frame() {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
}

void Display::end_frame(unsigned int background) {
    ImGui::Render();
    const SurfaceSize size = surface();
    glViewport(0, 0, size.width, size.height);
    auto channel = [background](unsigned int shift) { return static_cast<float>((background >> shift) & 0xFFU) / 255.0F; };
    glClearColor(channel(IM_COL32_R_SHIFT), channel(IM_COL32_G_SHIFT), channel(IM_COL32_B_SHIFT),
                 channel(IM_COL32_A_SHIFT));
    glClear(GL_COLOR_BUFFER_BIT);
}

void Display::end_frame_undrawn() { ImGui::EndFrame(); }

namespace {

// The draw data's lists from `first` for `count` of them, the rest of it as ImGui made it.
void draw_lists(int first, int count) {
    ImDrawData* all = ImGui::GetDrawData();
    if (all == nullptr || count <= 0) {
        return;
    }
    ImDrawData part = *all;
    part.CmdLists = all->CmdLists + first;
    part.CmdListsCount = count;
    ImGui_ImplOpenGL3_RenderDrawData(&part);
}

// ImGui leaves an empty list out of its draw data, so the background list is the first one only
// when it drew something.
int background_lists() {
    const ImDrawData* all = ImGui::GetDrawData();
    return all != nullptr && all->CmdListsCount > 0 && all->CmdLists[0] == ImGui::GetBackgroundDrawList() ? 1 : 0;
}

}  // namespace

void Display::draw_imgui_background() { draw_lists(0, background_lists()); }

void Display::draw_imgui_windows() {
    const ImDrawData* all = ImGui::GetDrawData();
    const int first = background_lists();
    draw_lists(first, all != nullptr ? all->CmdListsCount - first : 0);
}

SurfaceSize Display::surface() const {
    SurfaceSize size;
    SDL_GL_GetDrawableSize(window_.get(), &size.width, &size.height);
    return size;
}

float Display::pixels_per_point() const {
    int points = 0;
    int unused = 0;
    SDL_GetWindowSize(window_.get(), &points, &unused);
    return points > 0 ? static_cast<float>(surface().width) / static_cast<float>(points) : 1.0F;
}

std::string Display::save_png(const std::filesystem::path& file) const {
    const SurfaceSize size = surface();
    const auto row = static_cast<std::size_t>(size.width) * 4U;
    std::vector<unsigned char> pixels(row * static_cast<std::size_t>(size.height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.width, size.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
        return fmt::format("cannot read the window's pixels (GL error {:#x})", error);
    }
    // GL's rows run bottom to top; a PNG's top to bottom. What is on screen is opaque, whatever
    // alpha the blending left in the buffer.
    std::vector<unsigned char> flipped(pixels.size());
    for (int y = 0; y < size.height; ++y) {
        std::memcpy(flipped.data() + static_cast<std::size_t>(y) * row,
                    pixels.data() + static_cast<std::size_t>(size.height - 1 - y) * row, row);
    }
    for (std::size_t i = 3; i < flipped.size(); i += 4) {
        flipped[i] = 0xFF;
    }
    std::error_code ec;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) {
            return fmt::format("cannot make the folder {} ({})", file.parent_path().string(), ec.message());
        }
    }
    if (stbi_write_png(file.string().c_str(), size.width, size.height, 4, flipped.data(), static_cast<int>(row)) == 0) {
        return fmt::format("cannot write {} ({})", file.string(), std::strerror(errno));
    }
    return {};
}

void Display::present() { SDL_GL_SwapWindow(window_.get()); }

}  // namespace app::window
