#pragma once

#include "OrbrinCore/Base/Hashing.h"
#include "OrbrinCore/JSON/JSONValue.h"

#include <QString>

struct CRMContact;

// The person form, for adding and for editing a person.
struct ContactDraft {
    QString name;
    QString role;
    QString email;
    QString phone;

    // Filled from a person; absent fields are empty.
    static ContactDraft from(const CRMContact& contact);

    // Name 1-200 characters; role at most 120, phone at most 60, e-mail at
    // most 320 and well formed, each trimmed and passing when blank.
    bool isValid() const;
    QString trimmedName() const;
    // The body of a person write without its id: the trimmed name, and role,
    // e-mail and phone trimmed or null.
    JSONValue::Object fields() const;

    bool operator==(const ContactDraft&) const = default;
};

inline size_t qHash(const ContactDraft& d, size_t seed = 0)
{
    return Hashing::values(seed, d.name, d.role, d.email, d.phone);
}
