// The dialogs' window: its widgets, their keys and clicks, and their drawing through the
// software renderer (no graphics context of its own, so the game's stays untouched).
#include "Host/Dialog/Sdl/DialogWindow.h"

#include "Host/Dialog/Sdl/DialogFont.h"
#include "Host/Dialog/Sdl/DialogText.h"

#include <algorithm>
#include <cstdio>

namespace Host {
namespace {
constexpr SDL_Color kFace{240, 240, 240, 255};
constexpr SDL_Color kInk{0, 0, 0, 255};
constexpr SDL_Color kWhite{255, 255, 255, 255};
constexpr SDL_Color kBorder{122, 122, 122, 255};
constexpr SDL_Color kButton{225, 225, 225, 255};
constexpr SDL_Color kButtonDown{204, 228, 247, 255};
constexpr SDL_Color kAccent{0, 120, 215, 255};
constexpr int kRowHeight = DialogWindow::kLineHeight + 2;
constexpr int kPad = 4;
// The longest text an edit takes, in characters.
constexpr int kEditLimit = 4096;

bool Continues(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

size_t NextChar(const std::string& text, size_t at)
{
    if (at < text.size()) at++;
    while (at < text.size() && Continues(text[at])) at++;
    return at;
}

size_t PreviousChar(const std::string& text, size_t at)
{
    if (at > 0) at--;
    while (at > 0 && Continues(text[at])) at--;
    return at;
}

// The byte offset of character `index`.
size_t CharOffset(const std::string& text, int index)
{
    size_t at = 0;
    for (; index > 0 && at < text.size(); index--) at = NextChar(text, at);
    return at;
}

bool Inside(const SDL_Rect& box, int x, int y)
{
    return x >= box.x && y >= box.y && x < box.x + box.w && y < box.y + box.h;
}

void Fill(SDL_Renderer* r, const SDL_Rect& box, SDL_Color c)
{
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(r, &box);
}

void Frame(SDL_Renderer* r, SDL_Rect box, SDL_Color c, int thickness = 1)
{
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
    for (int i = 0; i < thickness; i++) {
        SDL_RenderDrawRect(r, &box);
        box = {box.x + 1, box.y + 1, box.w - 2, box.h - 2};
    }
}
} // namespace

DialogWindow::~DialogWindow()
{
    if (m_glyphs) SDL_DestroyTexture(m_glyphs);
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_window) SDL_DestroyWindow(m_window);
}

bool DialogWindow::Open(const std::string& title, int width, int height)
{
    m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_ALWAYS_ON_TOP);
    if (m_window) m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    const int sheetWidth = kDialogGlyphWidth * kDialogGlyphCount;
    if (m_renderer)
        m_glyphs = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, sheetWidth,
                                     kDialogGlyphHeight);
    if (!m_glyphs) {
        std::fprintf(stderr, "dialog: no window: %s\n", SDL_GetError());
        return false;
    }
    // White texels whose alpha is the coverage, the glyphs side by side.
    std::vector<uint32_t> texels(size_t(sheetWidth) * size_t(kDialogGlyphHeight));
    const size_t cell = size_t(kDialogGlyphWidth) * size_t(kDialogGlyphHeight);
    for (int g = 0; g < kDialogGlyphCount; g++)
        for (int y = 0; y < kDialogGlyphHeight; y++)
            for (int x = 0; x < kDialogGlyphWidth; x++) {
                const uint32_t alpha = kDialogGlyphs[size_t(g) * cell + size_t(y * kDialogGlyphWidth + x)];
                texels[size_t(y * sheetWidth + g * kDialogGlyphWidth + x)] = alpha << 24 | 0xFFFFFFu;
            }
    SDL_UpdateTexture(m_glyphs, nullptr, texels.data(), sheetWidth * 4);
    SDL_SetTextureBlendMode(m_glyphs, SDL_BLENDMODE_BLEND);
    SDL_RaiseWindow(m_window);
    return true;
}

int DialogWindow::Add(Widget widget)
{
    m_widgets.push_back(std::move(widget));
    const int index = int(m_widgets.size()) - 1;
    if (m_focus < 0 && Focusable(m_widgets.back())) m_focus = index;
    m_dirty = true;
    return index;
}

int DialogWindow::AddLabel(SDL_Rect box, const std::string& text, Align align)
{
    Widget w{Kind::Label, box, text};
    w.align = align;
    return Add(std::move(w));
}

int DialogWindow::AddEdit(SDL_Rect box, const std::string& text, bool password)
{
    Widget w{Kind::Edit, box, text};
    w.password = password;
    w.caret = text.size();
    w.allSelected = !text.empty();
    return Add(std::move(w));
}

int DialogWindow::AddButton(SDL_Rect box, const std::string& label, bool isDefault)
{
    Widget w{Kind::Button, box, label};
    w.isDefault = isDefault;
    return Add(std::move(w));
}

int DialogWindow::AddList(SDL_Rect box) { return Add(Widget{Kind::List, box, ""}); }

void DialogWindow::SetText(int widget, const std::string& text)
{
    Widget& w = At(widget);
    w.text = text;
    w.caret = text.size();
    w.allSelected = false;
    m_dirty = true;
}

const std::string& DialogWindow::Text(int widget) const { return m_widgets[size_t(widget)].text; }

void DialogWindow::SetItems(int list, std::vector<std::string> items)
{
    Widget& w = At(list);
    w.items = std::move(items);
    w.selected = -1;
    w.top = 0;
    m_dirty = true;
}

int DialogWindow::Selected(int list) const { return m_widgets[size_t(list)].selected; }

void DialogWindow::Focus(int widget)
{
    m_focus = widget;
    m_dirty = true;
}

void DialogWindow::MoveFocus(int step)
{
    const int count = int(m_widgets.size());
    for (int i = 1; i <= count; i++) {
        const int at = ((m_focus + step * i) % count + count) % count;
        if (Focusable(m_widgets[size_t(at)])) {
            Focus(at);
            return;
        }
    }
}

int DialogWindow::WidgetAt(int x, int y) const
{
    for (size_t i = 0; i < m_widgets.size(); i++)
        if (Focusable(m_widgets[i]) && Inside(m_widgets[i].box, x, y)) return int(i);
    return -1;
}

DialogAction DialogWindow::Press(int button)
{
    m_dirty = true;
    return button >= 0 ? DialogAction{DialogAction::Pressed, button} : DialogAction{};
}

DialogAction DialogWindow::Handle(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE)
            return m_cancel >= 0 ? Press(m_cancel) : DialogAction{DialogAction::Closed, -1};
        m_dirty = true;
        return {};
    case SDL_KEYDOWN: return OnKey(e.key);
    case SDL_TEXTINPUT:
        if (m_focus >= 0 && At(m_focus).kind == Kind::Edit) Insert(At(m_focus), e.text.text);
        return {};
    case SDL_MOUSEBUTTONDOWN: return e.button.button == SDL_BUTTON_LEFT ? OnMouseDown(e.button) : DialogAction{};
    case SDL_MOUSEBUTTONUP: {
        if (e.button.button != SDL_BUTTON_LEFT || m_pressing < 0) return {};
        const int held = m_pressing;
        m_pressing = -1;
        m_dirty = true;
        return WidgetAt(e.button.x, e.button.y) == held ? Press(held) : DialogAction{};
    }
    case SDL_MOUSEWHEEL: {
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        const int over = WidgetAt(x, y);
        if (over < 0 || At(over).kind != Kind::List) return {};
        Widget& list = At(over);
        const int last = std::max(0, int(list.items.size()) - VisibleRows(list));
        list.top = std::clamp(list.top - e.wheel.y * 3, 0, last);
        m_dirty = true;
        return {};
    }
    default: return {};
    }
}

DialogAction DialogWindow::OnKey(const SDL_KeyboardEvent& key)
{
    const SDL_Keycode code = key.keysym.sym;
    Widget* focused = m_focus >= 0 ? &At(m_focus) : nullptr;
    switch (code) {
    case SDLK_TAB: MoveFocus(key.keysym.mod & KMOD_SHIFT ? -1 : 1); return {};
    case SDLK_ESCAPE: return m_cancel >= 0 ? Press(m_cancel) : DialogAction{};
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        if (focused && focused->kind == Kind::Button) return Press(m_focus);
        if (focused && focused->kind == Kind::List)
            return focused->selected >= 0 ? DialogAction{DialogAction::Activated, m_focus} : DialogAction{};
        for (size_t i = 0; i < m_widgets.size(); i++)
            if (m_widgets[i].isDefault) return Press(int(i));
        return {};
    case SDLK_SPACE:
        if (focused && focused->kind == Kind::Button) return Press(m_focus);
        return {};
    default: break;
    }
    if (focused && focused->kind == Kind::Edit) OnEditKey(*focused, key);
    if (focused && focused->kind == Kind::List) return OnListKey(*focused, code);
    return {};
}

void DialogWindow::OnEditKey(Widget& edit, const SDL_KeyboardEvent& key)
{
    const bool control = (key.keysym.mod & KMOD_CTRL) != 0;
    const bool wasAll = edit.allSelected;
    edit.allSelected = false;
    m_dirty = true;
    switch (key.keysym.sym) {
    case SDLK_LEFT: edit.caret = PreviousChar(edit.text, edit.caret); break;
    case SDLK_RIGHT: edit.caret = NextChar(edit.text, edit.caret); break;
    case SDLK_HOME: edit.caret = 0; break;
    case SDLK_END: edit.caret = edit.text.size(); break;
    case SDLK_BACKSPACE:
    case SDLK_DELETE:
        if (wasAll) {
            edit.text.clear();
            edit.caret = 0;
        } else if (key.keysym.sym == SDLK_BACKSPACE && edit.caret > 0) {
            const size_t from = PreviousChar(edit.text, edit.caret);
            edit.text.erase(from, edit.caret - from);
            edit.caret = from;
        } else if (key.keysym.sym == SDLK_DELETE) {
            edit.text.erase(edit.caret, NextChar(edit.text, edit.caret) - edit.caret);
        }
        break;
    case SDLK_a:
        edit.allSelected = control ? !edit.text.empty() : wasAll;
        break;
    case SDLK_v:
        edit.allSelected = wasAll;
        if (control && SDL_HasClipboardText()) {
            char* pasted = SDL_GetClipboardText();
            std::string text = pasted ? pasted : "";
            SDL_free(pasted);
            // One line only: the first of the pasted ones.
            text = text.substr(0, text.find_first_of("\r\n"));
            Insert(edit, text);
        }
        break;
    default:
        // Keys that type arrive as text input; the selection waits for them.
        edit.allSelected = wasAll;
        break;
    }
}

void DialogWindow::Insert(Widget& edit, const std::string& text)
{
    if (edit.allSelected) {
        edit.text.clear();
        edit.caret = 0;
        edit.allSelected = false;
    }
    const int room = kEditLimit - DialogText_Length(edit.text);
    const std::string taken = text.substr(0, CharOffset(text, std::max(room, 0)));
    edit.text.insert(edit.caret, taken);
    edit.caret += taken.size();
    m_dirty = true;
}

DialogAction DialogWindow::OnListKey(Widget& list, SDL_Keycode key)
{
    const int count = int(list.items.size());
    if (count == 0) return {};
    const int page = std::max(1, VisibleRows(list) - 1);
    int selected = list.selected;
    switch (key) {
    case SDLK_UP: selected = selected < 0 ? 0 : selected - 1; break;
    case SDLK_DOWN: selected = selected + 1; break;
    case SDLK_PAGEUP: selected -= page; break;
    case SDLK_PAGEDOWN: selected = std::max(selected, 0) + page; break;
    case SDLK_HOME: selected = 0; break;
    case SDLK_END: selected = count - 1; break;
    default: return {};
    }
    list.selected = std::clamp(selected, 0, count - 1);
    ScrollTo(list);
    m_dirty = true;
    return {DialogAction::Selected, m_focus};
}

DialogAction DialogWindow::OnMouseDown(const SDL_MouseButtonEvent& button)
{
    const int hit = WidgetAt(button.x, button.y);
    if (hit < 0) return {};
    Focus(hit);
    Widget& w = At(hit);
    switch (w.kind) {
    case Kind::Button: m_pressing = hit; return {};
    case Kind::Edit: {
        const int visible = (w.box.w - 2 * kPad) / kCharWidth;
        const int caretChar = DialogText_Length(w.text.substr(0, w.caret));
        const int scroll = std::max(0, caretChar - visible + 1);
        w.caret = CharOffset(w.text, scroll + (button.x - w.box.x - kPad + kCharWidth / 2) / kCharWidth);
        w.allSelected = false;
        return {};
    }
    case Kind::List: {
        const int row = w.top + (button.y - w.box.y - 2) / kRowHeight;
        if (row < 0 || row >= int(w.items.size())) return {};
        w.selected = row;
        return {button.clicks >= 2 ? DialogAction::Activated : DialogAction::Selected, hit};
    }
    case Kind::Label: return {};
    }
    return {};
}

int DialogWindow::VisibleRows(const Widget& list) const { return std::max(1, (list.box.h - 4) / kRowHeight); }

void DialogWindow::ScrollTo(Widget& list)
{
    const int rows = VisibleRows(list);
    if (list.selected < list.top) list.top = list.selected;
    if (list.selected >= list.top + rows) list.top = list.selected - rows + 1;
}

void DialogWindow::DrawText(int x, int y, const std::string& text, SDL_Color colour)
{
    SDL_SetTextureColorMod(m_glyphs, colour.r, colour.g, colour.b);
    for (char byte : text) {
        if (Continues(byte)) continue;
        const unsigned char c = static_cast<unsigned char>(byte);
        // Every character the glyphs lack shows the last glyph.
        const int glyph = c >= kDialogFirstGlyph && c < 127 ? c - kDialogFirstGlyph : kDialogGlyphCount - 1;
        const SDL_Rect from{glyph * kDialogGlyphWidth, 0, kDialogGlyphWidth, kDialogGlyphHeight};
        const SDL_Rect to{x, y, kDialogGlyphWidth, kDialogGlyphHeight};
        SDL_RenderCopy(m_renderer, m_glyphs, &from, &to);
        x += kCharWidth;
    }
}

void DialogWindow::DrawWidget(int index)
{
    Widget& w = At(index);
    const bool focused = index == m_focus;
    SDL_RenderSetClipRect(m_renderer, &w.box);
    const int textY = w.box.y + (w.box.h - kLineHeight) / 2;
    switch (w.kind) {
    case Kind::Label: {
        int y = w.box.y;
        for (const std::string& line : DialogText_Wrap(w.text, std::max(1, w.box.w / kCharWidth))) {
            const int width = DialogText_Length(line) * kCharWidth;
            DrawText(w.align == Align::Centre ? w.box.x + (w.box.w - width) / 2 : w.box.x, y, line, kInk);
            y += kLineHeight;
        }
        break;
    }
    case Kind::Edit: {
        Fill(m_renderer, w.box, kWhite);
        Frame(m_renderer, w.box, focused ? kAccent : kBorder);
        std::string shown = w.password ? std::string(size_t(DialogText_Length(w.text)), '*') : w.text;
        const int visible = (w.box.w - 2 * kPad) / kCharWidth;
        const int caretChar = DialogText_Length(w.text.substr(0, w.caret));
        const int scroll = std::max(0, caretChar - visible + 1);
        shown = shown.substr(CharOffset(shown, scroll));
        const int x = w.box.x + kPad;
        if (w.allSelected) {
            const int width = std::min(DialogText_Length(shown), visible) * kCharWidth;
            Fill(m_renderer, {x, textY, width, kLineHeight}, kAccent);
        }
        DrawText(x, textY, shown, w.allSelected ? kWhite : kInk);
        if (focused && !w.allSelected) {
            const int cx = x + (caretChar - scroll) * kCharWidth;
            SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
            SDL_RenderDrawLine(m_renderer, cx, textY, cx, textY + kLineHeight - 1);
        }
        break;
    }
    case Kind::Button: {
        Fill(m_renderer, w.box, index == m_pressing ? kButtonDown : kButton);
        Frame(m_renderer, w.box, w.isDefault || focused ? kAccent : kBorder, w.isDefault ? 2 : 1);
        if (focused) Frame(m_renderer, {w.box.x + 3, w.box.y + 3, w.box.w - 6, w.box.h - 6}, kBorder);
        const int width = DialogText_Length(w.text) * kCharWidth;
        DrawText(w.box.x + (w.box.w - width) / 2, textY, w.text, kInk);
        break;
    }
    case Kind::List: {
        Fill(m_renderer, w.box, kWhite);
        Frame(m_renderer, w.box, focused ? kAccent : kBorder);
        const int rows = VisibleRows(w);
        for (int r = 0; r < rows && w.top + r < int(w.items.size()); r++) {
            const int item = w.top + r;
            const SDL_Rect row{w.box.x + 2, w.box.y + 2 + r * kRowHeight, w.box.w - 4, kRowHeight};
            if (item == w.selected) Fill(m_renderer, row, kAccent);
            DrawText(row.x + kPad, row.y + 1, w.items[size_t(item)], item == w.selected ? kWhite : kInk);
        }
        break;
    }
    }
    SDL_RenderSetClipRect(m_renderer, nullptr);
}

void DialogWindow::Draw()
{
    if (!m_renderer || !m_dirty) return;
    m_dirty = false;
    SDL_SetRenderDrawColor(m_renderer, kFace.r, kFace.g, kFace.b, 255);
    SDL_RenderClear(m_renderer);
    for (size_t i = 0; i < m_widgets.size(); i++) DrawWidget(int(i));
    SDL_RenderPresent(m_renderer);
}

} // namespace Host
