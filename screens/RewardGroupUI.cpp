/*
 * Fills a container with one cell per reward and later rewrites the cells with doubled amounts.
 * SetupReward stores the reward that SetDoubleAmount reads, so it has to run first. Doubling
 * changes only what the cells show and claims nothing; its reveal runs on one shared sequence,
 * which OnRemoved clears.
 */
#include "screens/RewardGroupUI.h"

#include <limits>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/ui/CanvasGroup.h"
#include "foundation/helpers/TweenPresets.h"
#include "foundation/helpers/TweenSequences.h"

namespace Sticker::UI {

namespace {

engine::CanvasGroup& GroupOf(engine::GameObject& cell) {
    if (auto* group = cell.GetComponent<engine::CanvasGroup>()) return *group;
    return cell.AddComponent<engine::CanvasGroup>();
}

// Clamps instead of overflowing: 1,500,000,000 is above 1,073,741,823, half the int maximum, so it
// becomes 2,147,483,647.
int Doubled(int amount) {
    // Amounts come from reward assets; a doubled one stays within an int.
    if (amount > std::numeric_limits<int>::max() / 2) return std::numeric_limits<int>::max();
    if (amount < std::numeric_limits<int>::min() / 2) return std::numeric_limits<int>::min();
    return amount * 2;
}

}  // namespace

void RewardGroupUI::ReadFields(engine::FieldReader& fields) {
    fields.ReadRef("rewardItemTemplate", rewardItemTemplate);
    fields.ReadRef("container", container);
}

void RewardGroupUI::SetupReward(std::shared_ptr<const RewardSO> newReward) {
    reward = std::move(newReward);
    if (!container || !rewardItemTemplate || !reward) return;
    for (RewardPopUpItem* cell : RewardPopUpItem::FillCells(*container, *rewardItemTemplate, *reward))
        cell->gameObject().SetActive(true);
}

void RewardGroupUI::SetDoubleAmount(bool withAnim) {
    engine::Sequence& seq = TweenSequences::Initialize(sequence);
    if (!container || !reward) return;
    const std::vector<const RewardSO*> members = RewardPopUpItem::Members(*reward);
    const bool bundle = dynamic_cast<const RewardBundleSO*>(reward.get()) != nullptr;
    for (int i = 0; i < container->childCount(); ++i) {
        engine::GameObject& cell = container->GetChild(i).gameObject();
        auto* item = cell.GetComponent<RewardPopUpItem>();
        if (!item) continue;
        if (withAnim) GroupOf(cell).alpha = 0;
        // Cell i of a bundle shows member i; a cell past the last member keeps its amount. Reading
        // the stored reward rather than the label means a second call does not double twice.
        const RewardSO* source = bundle ? (static_cast<std::size_t>(i) < members.size() ? members[i] : nullptr) : reward.get();
        if (source) item->SetAmount(Doubled(source->Amount()));
        if (!withAnim) continue;
        engine::Ref<engine::GameObject> ref(&cell);
        // The cell may be destroyed before its turn, so the callback holds a Ref and checks it.
        seq.InsertCallback(kRevealStep * static_cast<float>(i), [ref] {
            if (!ref) return;
            GroupOf(*ref).alpha = 1;
            TweenPresets::ScaleIn(ref->transform(), kRevealScaleSeconds, 0);
        });
    }
}

void RewardGroupUI::OnRemoved() { TweenSequences::Clear(sequence); }

}  // namespace Sticker::UI
