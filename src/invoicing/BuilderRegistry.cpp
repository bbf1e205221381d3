/*
 * Maps invoice type letters, stored upper-cased, to factories that make a new line builder on each
 * create call. add rejects a letter that is not among zulItemTypes, and standard builds one shared
 * registry through addStandardBuilders on first use.
 */
#include "invoicing/BuilderRegistry.h"

#include "library/SuiteLookups.h"

#include <algorithm>
#include <stdexcept>

namespace invoicing {

void LineBuilderRegistry::add(QChar letter, LineBuilderFactory factory)
{
    // add and create upper-case the letter, but has looks the stored INVTYPE up as given, so a
    // lower-case letter is not found there.
    const QString type(letter.toUpper());
    const QList<ItemType>& types = zulItemTypes();
    if (std::none_of(types.begin(), types.end(),
                     [&](const ItemType& t) { return t.letter == type; }))
        throw std::invalid_argument("a line builder for a letter that is no item type");
    m_factories.insert(type.at(0), std::move(factory));
}

std::unique_ptr<LineBuilder> LineBuilderRegistry::create(QChar letter) const
{
    auto it = m_factories.constFind(letter.toUpper());
    if (it == m_factories.constEnd() || !*it)
        return nullptr;
    return (*it)();
}

bool LineBuilderRegistry::has(const QString& type) const
{
    if (type.size() != 1)
        return false;
    const auto it = m_factories.constFind(type.at(0)); // compared exactly, as stored
    return it != m_factories.constEnd() && *it;
}

const LineBuilderRegistry& LineBuilderRegistry::standard()
{
    static const LineBuilderRegistry registry = [] {
        LineBuilderRegistry r;
        addStandardBuilders(r);
        return r;
    }();
    return registry;
}

} // namespace invoicing
