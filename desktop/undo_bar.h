#pragma once

#include <QWidget>

// The bar that offers to take back a delete ("Deleted — Undo") lies in the main panel, not over it,
// so it does not hold the focus captive; as it shows, a screen reader announces it, and its button
// takes the focus once the panels have settled, so that Enter or Space undoes at once.
void undo_bar_shown(QWidget& bar);
