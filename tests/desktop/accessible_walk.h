#pragma once

#include <QAccessible>
#include <QObject>
#include <set>

// Every object Qt's accessibility tree reaches from `node` down, leaving out what it says is invisible.
inline void walk(QAccessibleInterface* node, std::set<QObject*>& reached) {
    if (!node || node->state().invisible)
        return;
    if (node->object())
        reached.insert(node->object());
    for (int i = 0; i < node->childCount(); ++i)
        walk(node->child(i), reached);
}
