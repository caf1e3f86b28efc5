/*
 * Gives a game object a hit shape and answers point queries against it. Debug drawing and the
 * point test hand the owner's current Draw values to the shape on each call, so a moving object
 * needs no update here. CreateAppCollider attaches a new collider and ResizeAppCollider swaps the
 * rectangle of an existing one; both get it from ColliderRect.
 */
#include "engine/screen/Collider.h"
#include "engine/basics/Basics.h"

#include "engine/screen/GameObject.h"
#include "engine/window/Mouse.h"
#include "engine/data/BoxedNumbers.h"

int TAppCollider::Free() {
    Shape = nullptr;
    return TAppObjComponent::Free();
}

int TAppCollider::DrawDebug() {
    if (!Shape || Obj == nullptr) return 0;
    Shape->DrawDebug(Obj->DrawX, Obj->DrawY, Obj->DrawRotation, Obj->DrawScaleX, Obj->DrawScaleY);
    return 0;
}

std::string TAppCollider::GetTypeStr() { return GetComponentName(GetTypeInt()); }

TAppObjComponentPtr TAppCollider::Copy() {
    auto c = std::make_shared<TAppCollider>();
    // The copy gets its own Shape object; a collider without a shape gives a copy without one.
    if (Shape) c->Shape = Shape->Copy();
    return c;
}

int TAppCollider::Save(const TBlockFilePtr& block) {
    SaveBase(block);
    if (Shape) Shape->Save(block);
    return 0;
}

int TAppCollider::Load(const TBlockFilePtr& block, TLoadList*) {
    LoadBase(block);
    Shape = LoadAppShape(GetBlockFile(block, "SHAPE"));
    return 0;
}

int TAppCollider::isPointInArea(float x, float y) {
    if (!Shape || Obj == nullptr) return 0;
    return Shape->PointIn(Obj->DrawX, TruncToInt(Obj->DrawY), x, y, Obj->DrawRotation, Obj->DrawScaleX,
                          Obj->DrawScaleY);
}

int TAppCollider::isOver() { return isPointInArea(static_cast<float>(Mouse::x), static_cast<float>(Mouse::y)); }

int TAppCollider::isCollision(const TAppShapePtr& shape) { return CheckShapeCollision(Shape, shape); }

int CheckShapeCollision(const TAppShapePtr&, const TAppShapePtr&) { return 0; }

namespace {

// The rectangle a collider of obj gets: a widget's own size from its top-left corner, else
// w by h shifted by (hx, hy).
TAppShapePtr ColliderRect(TGameObject* obj, int w, int h, float hx, float hy) {
    int ww = 0, wh = 0;
    if (obj != nullptr && obj->GetWidgetSize(ww, wh) != 0) {
        const float fw = static_cast<float>(ww);
        const float fh = static_cast<float>(wh);
        // A 200 by 50 widget gets the shift (100, 25), half its size, and w, h, hx and hy are
        // ignored.
        return CreateAppShape_Rect(fw, fh, fw * 0.5f, fh * 0.5f);
    }
    return CreateAppShape_Rect(static_cast<float>(w), static_cast<float>(h), hx, hy);
}

}  // namespace

TAppColliderPtr CreateAppCollider(TGameObject* obj, int w, int h, float hx, float hy) {
    auto c = std::make_shared<TAppCollider>();
    c->name = c->GetTypeStr();
    c->Obj = obj;
    c->Shape = ColliderRect(obj, w, h, hx, hy);
    if (obj != nullptr) {
        obj->AddComponent(c);
        // A second collider on the same object is attached too, but Comp_Collider keeps the first,
        // and that is the one ResizeAppCollider changes.
        if (!obj->Comp_Collider) obj->Comp_Collider = c;
    }
    return c;
}

TAppColliderPtr ResizeAppCollider(TGameObject* obj, int w, int h, float hx, float hy) {
    if (obj == nullptr || !obj->GetComponent_Collider()) return CreateAppCollider(obj, w, h, hx, hy);
    TAppColliderPtr c = obj->Comp_Collider;
    // Only the shape is replaced, so pointers held to this collider stay good and its name and
    // owner are kept.
    c->Shape = ColliderRect(obj, w, h, hx, hy);
    return c;
}
