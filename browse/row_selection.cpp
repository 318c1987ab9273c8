/*
 * Turns the rows selected in the list into records and hands them to an export or a delete. A row
 * is tied to its record only by an ID text, so picked looks each record up in the shared store at
 * the moment of the click. start_up has to run before frame can show a count, since it loads the
 * text the number goes into.
 */
#include "browse/row_selection.h"

#include "browse/browse_lines.h"
#include "browse/screen_element.h"
#include "exchange/files.h"
#include "exchange/record_csv.h"
#include "shell/exchange_lines.h"
#include "shell/menuhareket.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace browse {

RowSelection::RowSelection(ProcessContext& context, ui::Tree& screen, menuhareket& controller)
    : context_(context), controller_(controller), screen_(screen),
      list_(screen_element(screen, u"hizmetlistesi")), bar_(screen_element(screen, u"selection_bar")),
      count_(screen_element(screen, u"selection_count")) {
    screen_element(screen, u"selection_export").on_click([this] { export_picked(); });
    screen_element(screen, u"selection_delete").on_click([this] { delete_picked(); });
}

void RowSelection::start_up() {
    auto line = [this](int n) { return context_.localizations.language(context_.shared.dildegeri, n); };
    count_text_ = line(lines::kSelected);
    screen_element(screen_, u"selection_export_text").set_text(line(lines::kExport));
    screen_element(screen_, u"selection_delete_text").set_text(line(lines::kDelete));
}

void RowSelection::frame() {
    const int picked_rows = static_cast<int>(list_.selected_rows().size());
    bar_.set_active(picked_rows > 0);
    // The count keeps its old text while the bar is hidden.
    if (picked_rows > 0)
        count_.set_text(count_text_.arg(picked_rows));
}

std::vector<hizmetTablosu> RowSelection::picked() const {
    const RecordList& stored = context_.shared.hizmetler;
    std::vector<hizmetTablosu> records;
    for (int index : list_.selected_rows()) {
        const ui::Element* id = list_.row(index).find(u"ID");
        if (!id)
            continue;
        const int ID = id->text().toInt();
        // Matched by ID, as a row's index in the list need not be its position in the store.
        const auto found = std::ranges::find(stored, ID, &hizmetTablosu::ID);
        if (found != stored.end())
            records.push_back(*found);
    }
    return records;
}

void RowSelection::export_picked() {
    // Taken before the file chooser opens, so the file holds the records as they were at the
    // click, whatever is selected or changed meanwhile.
    std::vector<hizmetTablosu> records = picked();
    if (records.empty())
        return;
    const QString title =
        context_.localizations.language(context_.shared.dildegeri, exchange_lines::kMenuExportCsv);
    context_.platform.files.choose(
        platform::FileChooser::Purpose::Save, title, u"vade.csv"_s, u"CSV (*.csv)"_s,
        [this, alive = std::weak_ptr<int>(alive_), records = std::move(records)](const QString& path) {
            if (alive.lock())
                write(path, records);
        });
}

void RowSelection::write(const QString& path, const std::vector<hizmetTablosu>& records) {
    // An empty text means the file was written; it decides both the log entry and the line shown.
    const QString error =
        exchange::write_file(path, exchange::records_csv(records, context_.platform.clock.now().date()));
    if (!error.isEmpty())
        context_.platform.log.error(error);
    const int line = error.isEmpty() ? exchange_lines::kSaved : exchange_lines::kCannotSave;
    controller_.uyari_goster(context_.localizations.language(context_.shared.dildegeri, line));
}

void RowSelection::delete_picked() {
    // The order matters: picked reads the selection, so clearing it first would leave nothing to
    // delete.
    std::vector<hizmetTablosu> records = picked();
    list_.select_rows({});
    controller_.kayitlari_sil(std::move(records));
}

} // namespace browse
