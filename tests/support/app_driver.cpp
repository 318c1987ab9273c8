/*
 * Builds the app on fake device parts and gives tests short calls to seed, run and inspect it.
 * Seeding opens separate connections to the database file, while stored() reads through the
 * connection of the running app, so a test sees what the app itself would see. Presses and lookups
 * go through the current screen's element tree by name.
 */
#include "app_driver.h"

#include "storage/filemanager.h"

#include <QFile>
#include <stdexcept>

using namespace Qt::StringLiterals;

QString test_assets_folder() {
    return QStringLiteral(VADE_TEST_ASSETS_DIR);
}

// The folders and the first scripted answer are set before the context is built, and the app comes
// last because it works on the context. With a real client given, the fake one is bypassed and
// records no requests.
AppDriver::AppDriver(QDateTime now, platform::Http* real_http, const QString& server_url)
    : clock(std::move(now)) {
    if (!data_.isValid())
        throw std::runtime_error("no temporary folder");
    services.data = data_.path();
    services.assets = test_assets_folder();
    // Answered from the outset so that this command does not stay pending; a test can script
    // another body, which replaces this one.
    http.answer_always(u"liste_oku"_s, u"0"_s);
    context_ = std::make_unique<ProcessContext>(
        platform::Platform{clock, services, real_http ? *real_http : http, log, date_picker, notifications,
                           links, push, files, certificates},
        server_url);
    // The counted days are written where the frame hands them over, so that a test reads them right
    // after it; a test that holds them back gives a runner of its own.
    context_->days.set_runner([](std::function<void()> work) { work(); });
    app_ = std::make_unique<App>(*context_);
}

// The app uses the context, so it goes first, and both go while the fakes and the temporary folder
// still exist.
AppDriver::~AppDriver() {
    app_.reset();
    context_.reset();
}

// An existing database is kept, so several seeding calls add up instead of starting over.
void AppDriver::provision() {
    if (!QFile::exists(database_path()))
        filemanager::RereadFile(u"manager.db"_s, services.assets, data_folder(), log);
}

std::vector<hizmetTablosu> AppDriver::stored() {
    std::vector<hizmetTablosu> records;
    context().db.hizmet_oku(records);
    return records;
}

hizmetTablosu AppDriver::stored(int id) {
    for (const hizmetTablosu& r : stored())
        if (r.ID == id)
            return r;
    return {};
}

// The ID inside the given record is ignored; the database assigns one, which is returned. Errors
// go to a log of their own, so the test's log stays free of them.
int AppDriver::seed(const hizmetTablosu& r) {
    provision();
    QString folder = data_folder();
    RecordingLog seed_log;
    veritabani db(folder, seed_log, {});
    if (!db.inserthizmet(r.hizmettur, r.domain, r.register_, r.bastarih, r.bittarih, r.kalangunsayisi,
                         r.notification1ID, r.notification1Var, r.notification2ID, r.notification2Var,
                         r.notification3ID, r.notification3Var, r.notification4ID, r.notification4Var,
                         r.satisdurumu))
        throw std::runtime_error("seeding failed: " + seed_log.errors.join(u' ').toStdString());
    return db.soneklenenID_bul();
}

void AppDriver::seed_bulk(const std::vector<hizmetTablosu>& records) {
    provision();
    QString folder = data_folder();
    RecordingLog seed_log;
    veritabani db(folder, seed_log, {});
    // One transaction spares a commit for each record. Insert results are not checked one by one:
    // a failure shows in the seeding log and throws after the commit, when the other records are
    // already stored.
    veritabani::Transaction transaction(db);
    for (const hizmetTablosu& r : records)
        db.inserthizmet(r.hizmettur, r.domain, r.register_, r.bastarih, r.bittarih, r.kalangunsayisi,
                        r.notification1ID, r.notification1Var, r.notification2ID, r.notification2Var,
                        r.notification3ID, r.notification3Var, r.notification4ID, r.notification4Var,
                        r.satisdurumu);
    transaction.commit();
    if (!seed_log.errors.isEmpty())
        throw std::runtime_error("seeding failed: " + seed_log.errors.join(u' ').toStdString());
}

void AppDriver::seed_language(int dil) {
    provision();
    QString folder = data_folder();
    veritabani db(folder, log, {});
    db.updateayar(dil);
}

void AppDriver::start() {
    app_->start();
}

void AppDriver::frames(int count) {
    for (int i = 0; i < count; ++i)
        app_->frame();
}

void AppDriver::press(QStringView button) {
    element(button).click();
}

void AppDriver::press_back() {
    app_->screen().controller().back_key_pressed();
}

// Throws with the name instead of returning null, so a mistyped name fails the test at once.
ui::Element& AppDriver::element(QStringView name) {
    if (ui::Element* e = app_->screen().tree().find(name))
        return *e;
    throw std::runtime_error("no element " + name.toString().toStdString());
}

std::vector<ui::Element*> AppDriver::rows() {
    ui::Element& list = element(u"hizmetlistesi");
    std::vector<ui::Element*> result;
    for (int i = 0; i < list.row_count(); ++i)
        result.push_back(&list.row(i));
    return result;
}

int AppDriver::row_count() {
    return element(u"hizmetlistesi").row_count();
}

// A child that is not in the row reads as empty text.
QString AppDriver::row_text(const ui::Element& row, QStringView child) {
    const ui::Element* e = row.find(child);
    return e ? e->text() : QString();
}
