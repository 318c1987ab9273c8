#pragma once

#include <QPushButton>
#include <functional>

// The push button of a Button element. A button that holds other elements lays their widgets out
// inside itself (its caption labels stay real labels), and sizes itself by them.
class ElementButton : public QPushButton {
public:
    explicit ElementButton(std::function<void()> clicked, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    // Enter presses a focused button as Space does; outside a dialog Qt leaves it to the window.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fit_caption();
};

// One of the main panel's tabs: a button that is exposed as a page tab, selected while its
// highlight shows.
class TabButton : public ElementButton {
public:
    using ElementButton::ElementButton;

    bool selected() const { return selected_; }
    void set_selected(bool selected);

private:
    bool selected_ = false;
};

// Lets Qt's accessibility find the tab interface of TabButton. Installing it again does nothing.
void install_accessible_tabs();
