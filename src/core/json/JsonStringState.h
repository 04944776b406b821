#pragma once

namespace vozurive::json {

// Follows JSON text byte by byte and tells which bytes belong to a string (its quotes included),
// so that a scan of the text can skip what strings hold.
class JsonStringState
{
public:
    // Takes the next byte; true when it belongs to a string.
    bool inString(char c)
    {
        if (m_inString) {
            if (m_escaped)
                m_escaped = false;
            else if (c == '\\')
                m_escaped = true;
            else if (c == '"')
                m_inString = false;
            return true;
        }
        m_inString = c == '"';
        return m_inString;
    }

private:
    bool m_inString = false;
    bool m_escaped = false;
};

} // namespace vozurive::json
