#pragma once

// The resource lines of the CSV and calendar exchange, by number. Kept together so that the whole
// range can move at once.
namespace exchange_lines {

inline constexpr int kMenuExportCsv = 145;
inline constexpr int kMenuImportCsv = 146;
inline constexpr int kMenuExportCalendar = 147;
inline constexpr int kPreviewTitle = 148;
inline constexpr int kToAdd = 149;
inline constexpr int kToLookUp = 150;
inline constexpr int kDuplicates = 151;
inline constexpr int kWrongLines = 152;
inline constexpr int kWrongLine = 153;
inline constexpr int kCancel = 154;
inline constexpr int kConfirm = 155;
// The reasons of a wrong line, in the order of `exchange::LineFault`.
inline constexpr int kFirstFault = 156;
inline constexpr int kImported = 165;
inline constexpr int kNothingImported = 166;
inline constexpr int kCannotRead = 167;
inline constexpr int kSaved = 168;
inline constexpr int kCannotSave = 169;
inline constexpr int kMore = 170;
inline constexpr int kNothingToImport = 171;

inline constexpr int kFirst = kMenuExportCsv;
inline constexpr int kCount = kNothingToImport - kFirst + 1;

// The reasons added later, in a block of their own further on.
inline constexpr int kQuoteTakesLines = 212; // %1: the lines after the opening one
inline constexpr int kNotUtf8 = 213;
inline constexpr int kNulByte = 214;
inline constexpr int kBadText = 215; // %1: the longest a name or provider may be
inline constexpr int kLaterFirst = kQuoteTakesLines;
inline constexpr int kLaterCount = kBadText - kLaterFirst + 1;

} // namespace exchange_lines
