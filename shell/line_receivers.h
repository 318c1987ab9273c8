#pragma once

#include <QStringList>
#include <vector>

// The labels that show each line of a text resource. Lines whose text is kept for later use
// (captions, reminder texts, alert messages) are handled by the controller itself.
struct LineReceivers {
    int line;
    QStringList labels;
};

const std::vector<LineReceivers>& line_receivers();
// The controls that take a line as their accessible name (`ui::Element::description`): those whose
// look says what they do without words.
const std::vector<LineReceivers>& description_receivers();
