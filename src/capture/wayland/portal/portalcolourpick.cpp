/*
 * Asks the desktop portal's Screenshot interface to let the user pick one pixel. The answer's
 * three floating-point channels are turned into a packed colour, and an answer that cannot be read
 * becomes a failure signal.
 */
#include "portalcolourpick.h"

#include <QDBusArgument>

#include <cmath>

namespace tinctor {

namespace {

int channel(double value)
{
    if (!std::isfinite(value))
        return 0;
    // NaN and infinities became 0 above. Anything else is clamped to 0.0..1.0 and scaled, so -0.2
    // gives 0 and 1.7 gives ChannelMax.
    const double clamped = value < 0.0 ? 0.0 : (value > 1.0 ? 1.0 : value);
    return static_cast<int>(std::lround(clamped * ChannelMax));
}

} // namespace

SampledColour pickedColour(const QVariantMap& results)
{
    const QVariant colour = results.value(QStringLiteral("color"));
    if (colour.userType() != qMetaTypeId<QDBusArgument>())
        return FailedRead;
    const auto argument = colour.value<QDBusArgument>();
    // The signature is checked before reading, so an answer of any other shape gives FailedRead
    // instead of a partial read.
    if (argument.currentSignature() != QLatin1String("(ddd)"))
        return FailedRead;
    double red = 0;
    double green = 0;
    double blue = 0;
    argument.beginStructure();
    argument >> red >> green >> blue;
    argument.endStructure();
    return packColour(channel(red), channel(green), channel(blue));
}

PortalColourPick::PortalColourPick(const QDBusConnection& bus, QObject* parent)
    : QObject(parent)
    , m_caller(bus)
{}

void PortalColourPick::pick()
{
    // The empty string is the parent window identifier, left unset.
    m_caller.request(
        QStringLiteral("org.freedesktop.portal.Screenshot"), QStringLiteral("PickColor"),
        {QString()}, {},
        [this](const QVariantMap& results) {
            const SampledColour colour = pickedColour(results);
            if (colour == FailedRead)
                emit failed(PortalFailure::Failed);
            else
                emit picked(colour);
        },
        [this](PortalFailure why) { emit failed(why); });
}

} // namespace tinctor
