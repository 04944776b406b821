/*
 * Writes the places in the order given, as one object with a single list, through a JsonWriter
 * whose text is taken at the end; an empty vector gives an empty list.
 */
#include "answers/PlaceJson.h"

#include "text/JsonWriter.h"

namespace vozurive::service {

std::string placesJson(const std::vector<Place> &places)
{
    JsonWriter out;
    out.beginObject();
    out.key("places").beginArray();
    for (const Place &place : places) {
        out.beginObject();
        out.member("label", place.label);
        out.member("city", place.city);
        out.member("state", place.stateCode);
        out.member("zip", place.zipCode);
        out.member("longitude", place.centre.longitude);
        out.member("latitude", place.centre.latitude);
        out.endObject();
    }
    out.endArray();
    out.endObject();
    return out.take();
}

} // namespace vozurive::service
