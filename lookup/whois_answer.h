#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// What a lookup takes from the WHOIS text that the server relays.
struct WhoisValues {
    QString registerer; // blanks at either end removed
    QString bas_tarih;  // the 10 characters after "Creation Date: "
    QString bit_tarih;  // the 10 characters after "Registry Expiry Date: "
};

// Cuts the registrar, the creation date and the expiry date out of `answer` at their labels (the
// first occurrence of each, case-sensitive). None when the answer has no "Registry Expiry Date", or
// cannot be cut: a label missing, "Registrar IANA ID:" before "Registrar:", the text ending before a
// date's 10 characters, a creation or expiry date that is no date "yyyy-MM-dd", or a registrar that
// is not one line of bounded length without control characters — a lookup then fails as it does for
// an unknown name, and nothing cut short or out of form is ever stored. An answer that says the
// registry publishes no creation date has none to cut: `bas_tarih` is then empty.
std::optional<WhoisValues> cut_whois_answer(const QString& answer);

// The registrar, from after "Registrar: " up to "Registrar IANA ID:", trailing white space removed;
// none when a label is missing, out of order, or the value is not one line of bounded length.
std::optional<QString> cut_registrar(const QString& answer);

// What the server adds after the dates: the registry's status values ("Domain Status:" lines, in
// lower-case words) and when it may release the name ("Registry Deletion Date:", "yyyy-MM-dd", empty
// when not given or no date); the name servers ("Name Server:" lines, host names in lower case, at
// most 13) and the signing ("DNSSEC:", "signed" or "unsigned"). An answer without these lines gives
// none of them; a value out of form is passed over.
struct RegistryStatus {
    QStringList durumlar;
    QString silinme;
    QStringList isimsunuculari;
    QString dnssec;
};
RegistryStatus cut_registry_status(const QString& answer);
