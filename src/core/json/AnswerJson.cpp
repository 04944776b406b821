/*
 * Keeps an answer's bytes and its JSON tree in one shared state, whose once-flag tells tree()
 * whether parsing is still due.
 */
#include "core/json/AnswerJson.h"

#include <mutex>

namespace vozurive::json {

struct AnswerJson::State
{
    // Set once when made, never changed: the answer is kept as it arrived, to be saved.
    QByteArray text;
    std::once_flag built;
    Json tree;
};

AnswerJson::AnswerJson()
    : AnswerJson(Json::object())
{ }

AnswerJson::AnswerJson(std::shared_ptr<State> state)
    : m_state(std::move(state))
{ }

AnswerJson::AnswerJson(Json tree)
    : m_state(std::make_shared<State>())
{
    m_state->tree = std::move(tree);
    // Uses up the flag, so that tree() does not parse the empty text over the given tree.
    std::call_once(m_state->built, [] {});
}

AnswerJson AnswerJson::fromText(QByteArray text)
{
    auto state = std::make_shared<State>();
    state->text = std::move(text);
    return AnswerJson(std::move(state));
}

const Json &AnswerJson::tree() const
{
    State &state = *m_state;
    // Concurrent first callers wait here until one has parsed; later calls only read the tree.
    std::call_once(state.built, [&state] {
        const char *begin = state.text.constData();
        state.tree = Json::parse(begin, begin + state.text.size(), nullptr, false);
    });
    return state.tree;
}

QByteArray AnswerJson::text() const
{
    // Returning the bytes skips a parse and dump, which would turn 1.50 into 1.5.
    if (!m_state->text.isEmpty())
        return m_state->text;
    const std::string written = tree().dump();
    return QByteArray(written.data(), qsizetype(written.size()));
}

} // namespace vozurive::json
