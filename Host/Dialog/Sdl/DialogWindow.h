// A small dialog window of our own, drawn with SDL's software renderer: texts, one-line
// edits, push buttons and a list, with the keyboard (Tab, Enter, Escape, the edit keys)
// and the mouse. The forms built on it decide what each action means.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Host {

// What one handled event led to.
struct DialogAction {
    enum Kind { None, Pressed, Activated, Selected, Closed };
    Kind kind = None;
    int widget = -1; // the button pressed, the list whose entry was chosen or activated
};

class DialogWindow {
public:
    enum class Align { Left, Centre };

    DialogWindow() = default;
    ~DialogWindow();
    DialogWindow(const DialogWindow&) = delete;
    DialogWindow& operator=(const DialogWindow&) = delete;

    // A window of this size in pixels, centred and on top; false (one line on standard
    // error) when SDL cannot make it.
    bool Open(const std::string& title, int width, int height);
    uint32_t WindowId() const { return m_window ? SDL_GetWindowID(m_window) : 0; }

    int AddLabel(SDL_Rect box, const std::string& text, Align align);
    int AddEdit(SDL_Rect box, const std::string& text, bool password);
    int AddButton(SDL_Rect box, const std::string& label, bool isDefault);
    int AddList(SDL_Rect box);
    void SetText(int widget, const std::string& text);
    const std::string& Text(int widget) const;
    void SetItems(int list, std::vector<std::string> items);
    // The chosen entry of a list, -1 when none.
    int Selected(int list) const;
    void Focus(int widget);
    // The button that Escape and the window's close box press; -1: they do nothing.
    void SetCancel(int button) { m_cancel = button; }

    // An event of this window (the caller routes by window id).
    DialogAction Handle(const SDL_Event& e);
    // Draws when something changed since the last draw.
    void Draw();

    static constexpr int kLineHeight = 17;
    static constexpr int kCharWidth = 8;

private:
    enum class Kind { Label, Edit, Button, List };
    struct Widget {
        Kind kind;
        SDL_Rect box;
        std::string text;
        Align align = Align::Left;
        bool password = false;
        bool isDefault = false;
        size_t caret = 0;       // edits: a byte offset
        bool allSelected = false; // edits: typing replaces the whole text
        std::vector<std::string> items;
        int selected = -1, top = 0; // lists
    };

    Widget& At(int widget) { return m_widgets[size_t(widget)]; }
    int Add(Widget widget);
    bool Focusable(const Widget& w) const { return w.kind != Kind::Label; }
    void MoveFocus(int step);
    int WidgetAt(int x, int y) const;
    DialogAction Press(int button);
    DialogAction OnKey(const SDL_KeyboardEvent& key);
    DialogAction OnListKey(Widget& list, SDL_Keycode key);
    void OnEditKey(Widget& edit, const SDL_KeyboardEvent& key);
    void Insert(Widget& edit, const std::string& text);
    DialogAction OnMouseDown(const SDL_MouseButtonEvent& button);
    void ScrollTo(Widget& list);
    int VisibleRows(const Widget& list) const;
    void DrawText(int x, int y, const std::string& text, SDL_Color colour);
    void DrawWidget(int index);

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_glyphs = nullptr;
    std::vector<Widget> m_widgets;
    int m_focus = -1;
    int m_cancel = -1;
    int m_pressing = -1; // the button held down by the mouse
    bool m_dirty = true;
};

} // namespace Host
