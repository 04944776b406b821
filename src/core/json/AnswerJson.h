#pragma once

#include "core/json/Json.h"

#include <QByteArray>
#include <memory>

namespace vozurive::json {

// A whole answer kept for the JSON viewer: the bytes as they arrived, whose ordered JSON tree is
// built on first use only (reading the records never needs it), or a tree given as it is. Copies
// share the bytes and the tree; the tree may be asked for from any thread.
class AnswerJson
{
public:
    // An empty object.
    AnswerJson();
    AnswerJson(Json tree);
    // The answer's text, which must be JSON.
    static AnswerJson fromText(QByteArray text);

    // The answer in the order it arrived.
    const Json &tree() const;
    // The answer's text as it arrived, or the given tree written out.
    QByteArray text() const;

private:
    struct State;
    explicit AnswerJson(std::shared_ptr<State> state);
    std::shared_ptr<State> m_state;
};

} // namespace vozurive::json
