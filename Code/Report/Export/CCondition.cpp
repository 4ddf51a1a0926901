// The template's blocks (see CCondition.h).
#include "CCondition.h"

namespace VXExport {

std::shared_ptr<CCondition> CConditionCollection::Add(const QString& condition, const QString& content,
                                                      std::shared_ptr<CConditionCollection> nested,
                                                      const QString& key)
{
    // Each call makes a new item, so the same text added twice gives two items, each with its own
    // compiled reading. The item is appended in template order.
    auto item = std::make_shared<CCondition>();
    item->setCondition(condition);
    item->setContent(content);
    item->setConditionCollection(std::move(nested));
    m_items.Add(item, key);
    return item;
}

} // namespace VXExport
