#pragma once

#include <QString>

// The records, the contact, the owner key and the reminders are the user's alone: the data folder is
// 0700 and every file the app keeps in it 0600, whoever made it and when.
namespace private_files {

// From here on, every file and folder this process makes (SQLite's journals and its -wal and -shm
// files, copies, backups and exports among them) is its owner's alone.
void make_new_files_private();

// Makes `folder` (and any missing folder above it) its owner's alone. An existing folder is tightened
// only when `ours`: the platform's data location belongs to this app, a folder the user named may hold
// other things and keeps its rights. Empty on success, else what went wrong.
QString prepare_folder(const QString& folder, bool ours);

// The files the app keeps in `folder` (manager.db, reminders.db and their journals, user.sav,
// owner.key, kept copies, the single-instance lock) that an older version or a copy by hand left
// open to others: only their owner keeps rights to them. Other files of the folder are not the app's and are
// left alone.
void tighten_files(const QString& folder);

} // namespace private_files
