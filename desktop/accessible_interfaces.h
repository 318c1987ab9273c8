#pragma once

#include <QFrame>
#include <QString>
#include <functional>

class QAccessibleEvent;

// The frame of a Panel element. Its accessible interface follows what the panel is on screen: a message
// over everything (a text and at most buttons) is an alert named by its text, and a panel that a later
// one lies over whole (an overlay, the side menu, a full-window card) is not showing.
class PanelFrame : public QFrame {
public:
    using QFrame::QFrame;
};

// The text of a message card (an overlay's card that says something and asks for nothing typed or
// chosen), or the empty text for any other widget.
QString message_text(const QWidget& card);

// A message that has come to the front (or changed its text there) is announced as an alert with its
// text, and its buttons are described by it, so that the OK a screen reader lands on says what it is OK
// to. `overlay` is the overlay that holds the card; `tell` is QAccessible::updateAccessibility but in tests.
void announce_message(QWidget& overlay, const std::function<void(QAccessibleEvent*)>& tell);

// Lets Qt's accessibility find the interfaces of panels and drop-downs. Installing it again does nothing.
void install_accessible_interfaces();
