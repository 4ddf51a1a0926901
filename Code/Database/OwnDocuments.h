// Which exchange documents are the file's own: those this file wrote in its own history. Each
// whole-database and task-result document carries an ID of its own, made at random when it is
// written, and the file keeps a row of every ID it gave (sysWrittenDocuments). A document is the
// file's own when the file holds its row: its keys then named the file's records when it was
// written, and a pilot renamed or a start number changed since is read back by them.
//
// The record travels with the file's contents and nothing else: a file moved or copied whole (to
// another folder, disk or stick, and back) keeps its documents its own; a backup restored over it
// lacks the rows of the documents written after the backup, whose keys may since name other
// records; two copies edited apart share the documents written before they parted, and each
// knows only its own after that. The file's name, inode or disk tell none of this: a restore by
// cp keeps the inode, a copy on another disk may get the same number.
//
// A document is written from a file it does not change otherwise, so its row is the one write
// an export makes, once the document is saved: an export that fails leaves the file as it was.
// A file this copy may not write (another copy holds it, it is write-protected, its folder is
// closed) writes none, and its documents carry no ID. An older file gets the table with its first
// document where it may be written; a file only read is never written for it.
#pragma once

#include <Dao/Database.h>

#include <QString>
#include <QStringView>

namespace VXDatabase::OwnDocuments {

// The name of the attribute that carries a document's ID: on the root of the whole-database
// document, on "Task" of the task-result document. A reader of the format passes over an
// attribute it does not know; the "FileID" of older documents names no document of this record,
// so they are read as another file's.
constexpr char kAttribute[] = "DocumentID";

// A new document's ID, made at random.
QString NewID();

// Keeps the ID of a document just written in the file; false when the file cannot take it, and
// the document is then read as another file's.
bool Record(const Dao::Database& db, const QString& id);

// True when the file keeps the row of the document id: this file wrote it, and has not been set
// back to a state from before it since.
bool Wrote(const Dao::Database& db, QStringView id);

} // namespace VXDatabase::OwnDocuments
