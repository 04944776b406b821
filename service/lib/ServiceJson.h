#pragma once

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <string_view>

namespace vozurive::service {

// Insertion-ordered JSON: the answers keep their keys in the order the client documents them, and
// doubles (2.0) stay distinct from integers (2).
using Json = nlohmann::ordered_json;

// One member of an object made by jsonObject(). The value is mutable so that jsonObject() can move
// it out of its (const) initializer list.
struct JsonMember
{
    std::string_view key;
    mutable Json value;
};

// An ordered_json object keeps its members in a vector of (const key, value) pairs, which cannot be
// moved: every time the vector grows it copies all the members it holds, nested objects and lists
// included. Objects are therefore given room for all their members before the first one goes in.

// Room for `count` more members in an empty JSON object.
inline void reserveMembers(Json &object, size_t count)
{
    object.get_ref<Json::object_t &>().reserve(count);
}

// An object with the given members in order (their keys distinct) and room for `room` more that the
// caller adds. Json's own initializer-list constructor adds the members one by one, copying them on
// every growth.
inline Json jsonObject(std::initializer_list<JsonMember> members, size_t room = 0)
{
    Json object = Json::object();
    auto &target = object.get_ref<Json::object_t &>();
    target.reserve(members.size() + room);
    for (const JsonMember &member : members)
        target.emplace_back(std::string(member.key), std::move(member.value));
    return object;
}

} // namespace vozurive::service
