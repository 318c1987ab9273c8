// An RDAP domain object read in one pass: the parser hands each value to a small handler that
// keeps only what the registration needs, so an answer full of contacts, links and notices costs
// no document of its own.
#include "registration.h"
#include "registration_values.h"

#include <nlohmann/json.hpp>

namespace vade::server {
namespace {

// Registries nest a dozen levels at most (entities inside entities, vCard values in arrays); an
// answer nested far deeper is no domain object a registry meant.
constexpr std::size_t max_depth = 64;

// Where a value sits, as far as the registration cares.
enum class Part : unsigned char {
    other,
    domain,
    class_name,
    ldh_name,
    unicode_name,
    events,
    event,
    event_action,
    event_date,
    statuses,
    status,
    nameservers,
    nameserver,
    nameserver_name,
    secure_dns,
    delegation_signed,
    entities,
    entity,
    roles,
    role,
    vcard,
    vcard_properties,
    vcard_property,
    property_name,
    property_value,
    public_ids,
    public_id,
    id_type,
    id_value,
};

bool is_object_part(Part part) {
    switch (part) {
    case Part::domain:
    case Part::event:
    case Part::nameserver:
    case Part::secure_dns:
    case Part::entity:
    case Part::public_id:
        return true;
    default:
        return false;
    }
}

bool is_array_part(Part part) {
    switch (part) {
    case Part::events:
    case Part::statuses:
    case Part::nameservers:
    case Part::entities:
    case Part::roles:
    case Part::vcard:
    case Part::vcard_properties:
    case Part::vcard_property:
    case Part::public_ids:
        return true;
    default:
        return false;
    }
}

// The member of a kept object a key names.
Part member_part(Part object, const std::string& key) {
    switch (object) {
    case Part::domain:
        if (key == "objectClassName")
            return Part::class_name;
        if (key == "ldhName")
            return Part::ldh_name;
        if (key == "unicodeName")
            return Part::unicode_name;
        if (key == "events")
            return Part::events;
        if (key == "status")
            return Part::statuses;
        if (key == "nameservers")
            return Part::nameservers;
        if (key == "secureDNS")
            return Part::secure_dns;
        if (key == "entities")
            return Part::entities;
        return Part::other;
    case Part::event:
        return key == "eventAction" ? Part::event_action
               : key == "eventDate" ? Part::event_date
                                    : Part::other;
    case Part::nameserver:
        return key == "ldhName" ? Part::nameserver_name : Part::other;
    case Part::secure_dns:
        return key == "delegationSigned" ? Part::delegation_signed : Part::other;
    case Part::entity:
        if (key == "roles")
            return Part::roles;
        if (key == "vcardArray")
            return Part::vcard;
        if (key == "publicIds")
            return Part::public_ids;
        return Part::other;
    case Part::public_id:
        return key == "type" ? Part::id_type : key == "identifier" ? Part::id_value : Part::other;
    default:
        return Part::other;
    }
}

// The element of a kept array at `index`.
Part element_part(Part array, std::size_t index) {
    switch (array) {
    case Part::events:
        return Part::event;
    case Part::statuses:
        return Part::status;
    case Part::nameservers:
        return Part::nameserver;
    case Part::entities:
        return Part::entity;
    case Part::roles:
        return Part::role;
    case Part::vcard:
        return index == 1 ? Part::vcard_properties : Part::other;
    case Part::vcard_properties:
        return Part::vcard_property;
    case Part::vcard_property:
        return index == 0 ? Part::property_name : index == 3 ? Part::property_value : Part::other;
    case Part::public_ids:
        return Part::public_id;
    default:
        return Part::other;
    }
}

// A value the answer gives, as the handler sees it.
struct Scalar {
    const std::string* text = nullptr; // a string
    std::optional<bool> boolean;       // true or false
};

// The handler nlohmann's parser calls. A member given twice counts as given last, as a parsed
// document would keep it: each member's value is cleared when its key comes again.
class DomainReader {
public:
    using number_integer_t = nlohmann::json::number_integer_t;
    using number_unsigned_t = nlohmann::json::number_unsigned_t;
    using number_float_t = nlohmann::json::number_float_t;
    using string_t = nlohmann::json::string_t;
    using binary_t = nlohmann::json::binary_t;

    bool null() { return value({}); }
    bool boolean(bool b) { return value({nullptr, b}); }
    bool number_integer(number_integer_t) { return value({}); }
    bool number_unsigned(number_unsigned_t) { return value({}); }
    bool number_float(number_float_t, const string_t&) { return value({}); }
    bool string(string_t& text) { return value({&text, std::nullopt}); }
    bool binary(binary_t&) { return value({}); }
    bool start_object(std::size_t) { return open(true); }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(false); }
    bool end_array() { return close(); }
    bool key(string_t& key) {
        frames_.back().member = member_part(frames_.back().part, key);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

    std::optional<Registration> registration() &&;

private:
    struct Frame {
        Part part;
        Part member = Part::other; // in an object, the member whose value comes next
        std::size_t index = 0;     // in an array, the next element's position
    };

    // The part the next value takes, clearing what an earlier value of the same place left.
    Part arriving() {
        if (frames_.empty())
            return Part::domain;
        Frame& frame = frames_.back();
        const Part part = is_array_part(frame.part) ? element_part(frame.part, frame.index++) : frame.member;
        clear(part);
        return part;
    }

    bool open(bool object) {
        if (frames_.size() >= max_depth)
            return false;
        Part part = arriving();
        if (object ? !is_object_part(part) : !is_array_part(part))
            part = Part::other;
        if (frames_.empty())
            top_is_object_ = object;
        frames_.push_back({part});
        return true;
    }

    bool close() {
        const Part part = frames_.back().part;
        frames_.pop_back();
        finish(part);
        return true;
    }

    bool value(Scalar scalar) {
        const Part part = arriving();
        if (scalar.text)
            take_text(part, *scalar.text);
        else if (scalar.boolean && part == Part::delegation_signed)
            dnssec_ = *scalar.boolean ? dnssec_signed : dnssec_unsigned;
        return true;
    }

    void clear(Part part);
    void take_text(Part part, const std::string& text);
    void finish(Part part);

    std::vector<Frame> frames_;
    bool top_is_object_ = false;

    bool is_domain_ = false;
    bool named_ = false, named_in_unicode_ = false;
    std::string created_, expires_, deletes_;
    std::vector<std::string> statuses_, nameservers_;
    std::string dnssec_;

    // The event, name server, entity and so on being read.
    // Strings are kept with a flag rather than emptied, so that each reuses its capacity.
    std::string event_action_, event_date_;
    bool has_event_date_ = false;
    std::string nameserver_;
    bool registrar_role_ = false;
    std::optional<std::string> vcard_name_;
    bool property_is_fn_ = false;
    std::string entity_iana_id_;
    std::string id_type_, id_value_;
    bool has_id_value_ = false;

    // The first entity with the role "registrar": its vCard name as given, and its IANA ID.
    std::optional<std::string> registrar_;
    std::string iana_id_;
};

void DomainReader::clear(Part part) {
    switch (part) {
    case Part::class_name:
        is_domain_ = false;
        break;
    case Part::ldh_name:
        named_ = false;
        break;
    case Part::unicode_name:
        named_in_unicode_ = false;
        break;
    case Part::events:
        created_.clear(), expires_.clear(), deletes_.clear();
        break;
    case Part::event:
        event_action_.clear(), has_event_date_ = false;
        break;
    case Part::event_action:
        event_action_.clear();
        break;
    case Part::event_date:
        has_event_date_ = false;
        break;
    case Part::statuses:
        statuses_.clear();
        break;
    case Part::nameservers:
        nameservers_.clear();
        break;
    case Part::nameserver:
    case Part::nameserver_name:
        nameserver_.clear();
        break;
    case Part::secure_dns:
    case Part::delegation_signed:
        dnssec_.clear();
        break;
    case Part::entities:
        registrar_.reset(), iana_id_.clear();
        break;
    case Part::entity:
        registrar_role_ = false, vcard_name_.reset(), entity_iana_id_.clear();
        break;
    case Part::roles:
        registrar_role_ = false;
        break;
    case Part::vcard:
        vcard_name_.reset();
        break;
    case Part::vcard_property:
        property_is_fn_ = false;
        break;
    case Part::public_ids:
        entity_iana_id_.clear();
        break;
    case Part::public_id:
        id_type_.clear(), has_id_value_ = false;
        break;
    case Part::id_type:
        id_type_.clear();
        break;
    case Part::id_value:
        has_id_value_ = false;
        break;
    default:
        break;
    }
}

void DomainReader::take_text(Part part, const std::string& text) {
    switch (part) {
    case Part::class_name:
        is_domain_ = text == "domain";
        break;
    case Part::ldh_name:
        named_ = !text.empty();
        break;
    case Part::unicode_name:
        named_in_unicode_ = !text.empty();
        break;
    case Part::event_action:
        event_action_ = text;
        break;
    case Part::event_date:
        event_date_ = text, has_event_date_ = true;
        break;
    case Part::status:
        add_status(statuses_, text);
        break;
    case Part::nameserver_name:
        nameserver_ = text;
        break;
    case Part::role:
        registrar_role_ = registrar_role_ || text == "registrar";
        break;
    case Part::property_name:
        property_is_fn_ = text == "fn";
        break;
    case Part::property_value:
        // The name is the first "fn" property with a text at its fourth place: the first three
        // places come before it, so nothing later in the property can change that.
        if (property_is_fn_ && !vcard_name_)
            vcard_name_ = text;
        break;
    case Part::id_type:
        id_type_ = text;
        break;
    case Part::id_value:
        id_value_ = text, has_id_value_ = true;
        break;
    default:
        break;
    }
}

// A kept object or array has ended: what it says is complete.
void DomainReader::finish(Part part) {
    switch (part) {
    case Part::event: {
        if (!has_event_date_)
            break;
        const auto date = iso_timestamp(event_date_);
        if (!date)
            break;
        // The first readable date of each kind counts.
        if (event_action_ == "registration" && created_.empty())
            created_ = *date;
        if (event_action_ == "expiration" && expires_.empty())
            expires_ = *date;
        if (event_action_ == "deletion" && deletes_.empty())
            deletes_ = *date;
        break;
    }
    case Part::nameserver:
        add_nameserver(nameservers_, nameserver_);
        break;
    case Part::public_id:
        // The last IANA ID an entity lists is its own.
        if (id_type_ == "IANA Registrar ID" && has_id_value_)
            entity_iana_id_ = clean_iana_id(id_value_);
        break;
    case Part::entity:
        if (registrar_role_ && !registrar_) {
            registrar_ = vcard_name_.value_or(std::string());
            iana_id_ = entity_iana_id_;
        }
        break;
    default:
        break;
    }
}

std::optional<Registration> DomainReader::registration() && {
    if (!top_is_object_ || !is_domain_)
        return std::nullopt;
    // Without an expiry it is only a registration if the object says which name it describes.
    if (expires_.empty() && !named_ && !named_in_unicode_)
        return std::nullopt;
    Registration result;
    if (registrar_) {
        auto name = clean_registrar(*registrar_);
        if (!name)
            return std::nullopt;
        result.registrar = std::move(*name);
        result.iana_id = std::move(iana_id_);
    }
    result.created = std::move(created_);
    result.expires = std::move(expires_);
    result.deletes = std::move(deletes_);
    result.statuses = std::move(statuses_);
    result.nameservers = std::move(nameservers_);
    result.dnssec = std::move(dnssec_);
    return result;
}

} // namespace

std::optional<Registration> registration_from_rdap(std::string_view json) {
    DomainReader reader;
    if (!nlohmann::json::sax_parse(json.begin(), json.end(), &reader))
        return std::nullopt;
    return std::move(reader).registration();
}

} // namespace vade::server
