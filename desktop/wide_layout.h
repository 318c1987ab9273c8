#pragma once

#include <QStackedLayout>
#include <vector>

// The screen's panels lie on top of each other, as on a phone. From `kWideFrom` pixels on, the open
// record's detail panel lies beside the main panel instead, so that the list stays in sight and
// another row can be opened at once; below that width, and while no record is open, every panel
// takes the whole window.
class WideLayout : public QStackedLayout {
public:
    static constexpr int kWideFrom = 900;

    explicit WideLayout(QWidget* parent) : QStackedLayout(parent) {
        setStackingMode(QStackedLayout::StackAll);
    }

    void set_list_panel(QWidget* panel) { list_panel_ = panel; }
    void add_beside(QWidget* panel) { beside_.push_back(panel); }

    // The detail panel shown beside the list now, or null.
    QWidget* open_beside() const;
    // The width the list keeps beside a detail panel in a window `width` wide.
    static int list_width(int width);

    void setGeometry(const QRect& rect) override;

private:
    QWidget* list_panel_ = nullptr;
    std::vector<QWidget*> beside_;
};
