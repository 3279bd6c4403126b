#pragma once

#include <QString>
#include <QWidget>
#include <typeindex>

class QMdiArea;
class QMdiSubWindow;

namespace platform {

// Base of every window. Derived windows build their controls in the constructor and read
// their data in Form_Load, which runs once, the first time the window is shown or loaded.
class Form : public QWidget {
    Q_OBJECT

public:
    enum class Kind { MdiChild, TopLevel };
    // How a child window's frame lets it be sized; its buttons follow. Fixed: a fixed border
    // with the close box only. Sizable: a border the user may drag and a minimise button, but
    // its controls keep their places, so it is never maximised. Maximised: shown maximised,
    // with neither control box nor size buttons (a button of the window closes it).
    enum class Sizing { Fixed, Sizable, Maximised };

    explicit Form(Kind kind = Kind::MdiChild);
    ~Form() override;

    // The design's free-use text of a window.
    QString Tag;

    void setCaption(const QString& caption) { setWindowTitle(caption); }
    QString caption() const { return windowTitle(); }
    Kind kind() const { return kind_; }

    // Runs Form_Load once.
    void Load();
    bool isLoaded() const { return loaded_; }
    // Modeless: loads when needed, shows, brings to the front.
    void Show();
    // Modal: loads when needed, shows and returns when the window is hidden or unloaded. Asked
    // for a window that has closed, or by a handler of a session that has ended, it is unloaded
    // unshown (ui::ModalUp).
    void ShowModal();
    void Hide();
    // Closes the window (Form_QueryUnload may refuse); the object is deleted afterwards.
    // Returns false when the window refused.
    bool Unload();
    void ZOrder();
    // A fixed single border with the close box only: no minimise or maximise button, and
    // the window keeps the size it has now.
    void FixBorder();
    void setSizing(Sizing sizing);

    // Geometry in twips; for a child window, within the main window's client area.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void Move(int left, int top);
    void Move(int left, int top, int width, int height);
    // The client area, in twips.
    int ScaleWidth() const;
    int ScaleHeight() const;

    QMdiSubWindow* subWindow() const { return subWindow_; }

signals:
    void unloaded();

protected:
    virtual void Form_Load() {}
    // Return false to keep the window open.
    virtual bool Form_QueryUnload() { return true; }
    virtual void Form_Unload() {}
    virtual void Form_Resize() {}

    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QWidget* frame() const;
    void attachToHost();
    void focusFirstStop();
    void applySizing();

    Kind kind_;
    Sizing sizing_ = Sizing::Sizable;
    bool loaded_ = false;
    bool unloading_ = false;
    bool closed_ = false;
    QMdiSubWindow* subWindow_ = nullptr;
};

// The frame a control is read in: its nearest titled or bordered box, tab page, or the window.
const QWidget* frameOf(const QWidget* w, const QWidget* window);
// A control that Tab stops at. Of a set of radio buttons Tab stops at the checked one only;
// the arrow keys move within the set.
bool isTabStop(const QWidget* w);
// The window's Tab stops in the order Tab takes them: each frame walked whole, the frames in
// the order the focus chain enters them, the controls of each frame in reading order.
QList<QWidget*> tabStopsOf(QWidget* window);

// The window a control belongs to: its child window in the main window's area, else its own
// window (every control of a child reports the main window as its window()).
QWidget* windowOf(const QWidget* w);

// The main window's client area, which child windows join when shown.
void setMdiHost(QMdiArea* area);
QMdiArea* mdiHost();

// The design's single instance per window class.
namespace forms {

Form* find(std::type_index type);
void remember(std::type_index type, Form* form);
void forget(Form* form);
QList<Form*> all();

template <class T>
T* existing() {
    return dynamic_cast<T*>(find(std::type_index(typeid(T))));
}

// The loaded window of class T, created when there is none.
template <class T>
T& instance() {
    if (T* f = existing<T>()) {
        return *f;
    }
    T* f = new T();
    remember(std::type_index(typeid(T)), f);
    return *f;
}

}  // namespace forms

}  // namespace platform
