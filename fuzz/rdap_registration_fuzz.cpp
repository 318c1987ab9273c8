// Any RDAP answer a registry sends, alone and spliced into a registered domain's answer; the
// streamed reading must agree with a reading of the whole parsed document.
#include "registration_check.h"
#include "registration_values.h"

#include <cstdint>
#include <nlohmann/json.hpp>

namespace {

using namespace vade::server;

// A member's text, or empty when it is missing or of another type: value() would throw for a
// number where a registry should have written a string.
std::string text_at(const nlohmann::json& object, const char* key) {
    const auto member = object.find(key);
    return member != object.end() && member->is_string() ? member->get<std::string>() : std::string();
}

std::string vcard_name(const nlohmann::json& entity) {
    const auto& vcard = entity.value("vcardArray", nlohmann::json());
    if (!vcard.is_array() || vcard.size() < 2 || !vcard[1].is_array())
        return {};
    for (const auto& property : vcard[1]) {
        if (property.is_array() && property.size() >= 4 && property[0] == "fn" && property[3].is_string()) {
            return property[3].get<std::string>();
        }
    }
    return {};
}

bool has_role(const nlohmann::json& entity, std::string_view role) {
    const auto& roles = entity.value("roles", nlohmann::json());
    if (!roles.is_array())
        return false;
    for (const auto& r : roles) {
        if (r.is_string() && r.get<std::string>() == role)
            return true;
    }
    return false;
}

std::optional<Registration> document_reading(std::string_view json) {
    const auto document = nlohmann::json::parse(json, nullptr, false);
    if (!document.is_object() || text_at(document, "objectClassName") != "domain") {
        return std::nullopt;
    }
    Registration result;
    const auto& events = document.value("events", nlohmann::json());
    if (events.is_array()) {
        for (const auto& event : events) {
            if (!event.is_object() || !event.contains("eventDate") || !event["eventDate"].is_string()) {
                continue;
            }
            const std::string action = text_at(event, "eventAction");
            const auto date = iso_timestamp(event["eventDate"].get<std::string>());
            if (!date)
                continue;
            if (action == "registration" && result.created.empty())
                result.created = *date;
            if (action == "expiration" && result.expires.empty())
                result.expires = *date;
            if (action == "deletion" && result.deletes.empty())
                result.deletes = *date;
        }
    }
    const auto& statuses = document.value("status", nlohmann::json());
    if (statuses.is_array()) {
        for (const auto& status : statuses) {
            if (status.is_string())
                add_status(result.statuses, status.get<std::string>());
        }
    }
    const auto& nameservers = document.value("nameservers", nlohmann::json());
    if (nameservers.is_array()) {
        for (const auto& nameserver : nameservers) {
            if (nameserver.is_object())
                add_nameserver(result.nameservers, text_at(nameserver, "ldhName"));
        }
    }
    const auto& secure = document.value("secureDNS", nlohmann::json());
    if (secure.is_object() && secure.contains("delegationSigned") && secure["delegationSigned"].is_boolean())
        result.dnssec = secure["delegationSigned"].get<bool>() ? dnssec_signed : dnssec_unsigned;
    // Without an expiry it is only a registration if the object says which name it describes.
    if (result.expires.empty() && text_at(document, "ldhName").empty() &&
        text_at(document, "unicodeName").empty())
        return std::nullopt;
    const auto& entities = document.value("entities", nlohmann::json());
    if (entities.is_array()) {
        for (const auto& entity : entities) {
            if (!entity.is_object() || !has_role(entity, "registrar"))
                continue;
            const auto name = clean_registrar(vcard_name(entity));
            if (!name)
                return std::nullopt;
            result.registrar = *name;
            const auto& ids = entity.value("publicIds", nlohmann::json());
            if (ids.is_array()) {
                for (const auto& id : ids) {
                    if (id.is_object() && text_at(id, "type") == "IANA Registrar ID" &&
                        id.contains("identifier") && id["identifier"].is_string()) {
                        result.iana_id = clean_iana_id(id["identifier"].get<std::string>());
                    }
                }
            }
            break;
        }
    }
    return result;
}

std::size_t nesting(const nlohmann::json& value) {
    std::size_t deepest = 0;
    if (value.is_structured())
        for (const auto& child : value)
            deepest = std::max(deepest, nesting(child));
    return value.is_structured() ? deepest + 1 : 0;
}

void require_same(std::string_view json) {
    const auto streamed = registration_from_rdap(json);
    const auto whole = document_reading(json);
    if (!streamed && whole) {
        // Nested deeper than any registry writes: refused on purpose.
        fuzzing::require(nesting(nlohmann::json::parse(json)) > 64);
        return;
    }
    fuzzing::require(streamed.has_value() == whole.has_value());
    if (!streamed)
        return;
    fuzzing::require(streamed->registrar == whole->registrar && streamed->iana_id == whole->iana_id &&
                     streamed->created == whole->created && streamed->expires == whole->expires &&
                     streamed->statuses == whole->statuses && streamed->deletes == whole->deletes &&
                     streamed->nameservers == whole->nameservers && streamed->dnssec == whole->dnssec);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static constexpr std::string_view registered =
        R"({"objectClassName":"domain","ldhName":"ORNEK.COM","events":[)"
        R"({"eventAction":"registration","eventDate":"2020-01-02T03:04:05Z"},)"
        R"({"eventAction":"expiration","eventDate":"2030-01-02T03:04:05Z"}],)"
        R"("entities":[{"objectClassName":"entity","roles":["registrar"],)"
        R"("publicIds":[{"type":"IANA Registrar ID","identifier":"1068"}],)"
        R"("vcardArray":["vcard",[["version",{},"text","4.0"],["fn",{},"text","Ornek, Inc."]]]}]})";
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string spliced = fuzzing::splice(registered, input);
    require_same(input);
    require_same(spliced);
    fuzzing::check_registration(registration_from_rdap(input));
    fuzzing::check_registration(registration_from_rdap(spliced));
    return 0;
}
