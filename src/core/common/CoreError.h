#pragma once

#include <QString>
#include <stdexcept>

// Every failure a core operation reports carries a message fit to show the user as is.
class CoreError : public std::runtime_error
{
public:
    explicit CoreError(const QString &userMessage)
        : std::runtime_error(userMessage.toStdString()), m_userMessage(userMessage) {}

    QString userMessage() const { return m_userMessage; }

private:
    QString m_userMessage;
};
