#pragma once

#include "shell/process_context.h"
#include "storage/hizmet_tablosu.h"
#include "ui/tree.h"

#include <memory>
#include <vector>

class menuhareket;

namespace browse {

// The rows picked together in the service list. While any are picked, a bar above the list says how
// many and offers to export them to a CSV file or to delete them; a delete of many is undone as one.
class RowSelection {
public:
    RowSelection(ProcessContext& context, ui::Tree& screen, menuhareket& controller);
    RowSelection(const RowSelection&) = delete;
    RowSelection& operator=(const RowSelection&) = delete;

    void start_up();
    void frame();

    // The records of the picked rows as stored now, in the list's order; a record deleted since the
    // list was built is left out.
    std::vector<hizmetTablosu> picked() const;

private:
    void export_picked();
    void delete_picked();
    void write(const QString& path, const std::vector<hizmetTablosu>& records);

    ProcessContext& context_;
    menuhareket& controller_;
    ui::Tree& screen_;
    ui::Element& list_;
    ui::Element& bar_;
    ui::Element& count_;
    QString count_text_;
    // Expires with this screen: a file chosen after a rebuild finds it gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace browse
