// The floor of the app's start-up: the simplest Qt program that does what `vade --screenshot` does.
// It opens a window of the app's size with its font, saves a grab as a PNG and quits; with
// `--records DB` the window holds a plain list of the records of that manager.db, read with the
// SQLite C API in the order the app lists them.
#include <QApplication>
#include <QFont>
#include <QListView>
#include <QStringListModel>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>
#include <sqlite3.h>

namespace {

QStringList stored_records(const char* file) {
    QStringList rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file, &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        const char* sql =
            "SELECT domain, register, bittarih, kalangunsayisi FROM hizmetler ORDER BY kalangunsayisi";
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                QString row;
                for (int column = 0; column < 4; ++column) {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
                    row += QString::fromUtf8(text ? text : "") + u'\n';
                }
                rows.append(row.chopped(1));
            }
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return rows;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2 && !(arguments.size() == 4 && arguments[2] == u"--records")) {
        std::fprintf(stderr, "usage: window_floor FILE.png [--records manager.db]\n");
        return 2;
    }
    QWidget window;
    window.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    window.resize(420, 860);
    QStringListModel model;
    if (arguments.size() == 4) {
        model.setStringList(stored_records(arguments[3].toUtf8().constData()));
        auto* layout = new QVBoxLayout(&window);
        auto* list = new QListView;
        list->setUniformItemSizes(true);
        list->setModel(&model);
        layout->addWidget(list);
    }
    window.show();
    QCoreApplication::processEvents();
    // The app's own compression, so that both write the same kind of file.
    if (!window.grab().save(arguments[1], "PNG", 80))
        return 1;
    return 0;
}
