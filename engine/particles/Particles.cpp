/*
 * Runs a recycling particle pool and the life of each particle in it. CreateAppParticle takes a
 * particle from the pool and fills it in; from then on the pool's Draw drives it, since the
 * particle's Draw calls Update, which ages, moves and colours it. At the end of the life Destroy
 * goes back through the raw Package link to DestroyParticle, which returns the particle to the
 * queue. The pair blend and MyPackageIndex is what finds its slot again. Code that drops particles
 * from a pool also nulls their Package, so one held elsewhere cannot call into a pool that let it
 * go.
 */
#include "engine/particles/Particles.h"

#include <algorithm>
#include <cmath>

#include "engine/basics/Basics.h"
#include "engine/basics/AppTime.h"
#include "platform/Graphics.h"

// ---------------------------------------------------------------------------------------------
// The pool

// A particle made shares its allocation with its count (16 bytes) and takes a pointer in the queue
// and one in each in-use array (16 bytes each, as shared pointers).
static_assert(sizeof(TAppParticle) + 16 + 3 * sizeof(TAppParticlePtr) <= TAppParticlePackage::kParticleBytes,
              "a particle made costs more than the meter counts");

TAppParticlePackage::~TAppParticlePackage() {
    for (auto& p : Particles)
        if (p) p->Package = nullptr;
    for (auto& p : AlphaParticlesInUse)
        if (p) p->Package = nullptr;
    for (auto& p : LightParticlesInUse)
        if (p) p->Package = nullptr;
}

int TAppParticlePackage::Init(int32_t count) {
    Clear();
    // Particles still in use belong to the old arrays; they no longer come back here.
    for (auto& p : AlphaParticlesInUse)
        if (p) p->Package = nullptr;
    for (auto& p : LightParticlesInUse)
        if (p) p->Package = nullptr;
    AlphaParticlesInUse.clear();
    LightParticlesInUse.clear();
    AlphaParticlesInUse.shrink_to_fit();
    LightParticlesInUse.shrink_to_fit();
    made_ = 0;
    held_.Set(0);
    room_ = std::max<int32_t>(count, 0);
    stopped_ = false;
    // With the count seen back at zero, the next _Stopped asks the meter about this Origin again
    // if there has been any refusal at all.
    refusalsSeen_ = 0;
    return 0;
}

TAppParticlePackagePtr TAppParticlePackage::Copy() {
    auto out = std::make_shared<TAppParticlePackage>();
    out->Origin = Origin;
    out->Init(FreeCount());
    return out;
}

// Only particles in use still count as made afterwards, and room_ shrinks to that number, so
// _MakeOne has nothing left to make. With room 10, 6 made and 2 of them free, both become 4 and
// FreeCount is 0. The 4 in use keep their Package link, so they can still come back and be taken
// again.
int TAppParticlePackage::Clear() {
    for (auto& p : Particles) {
        if (!p) continue;
        p->Free();
        p->Package = nullptr;
    }
    made_ -= static_cast<int32_t>(Particles.size());
    Particles.clear();
    room_ = made_;
    held_.Set(made_ * kParticleBytes);
    return 0;
}

bool TAppParticlePackage::_MakeOne() {
    if (made_ >= room_) return false;
    // The cost is claimed before the particle is allocated, so a refusal leaves nothing half made.
    // _Stop then empties the whole pool, not just this request.
    if (!held_.Set((made_ + 1) * kParticleBytes)) {
        SayDataMadeRefused(Origin, "particles");
        _Stop();
        return false;
    }
    auto p = std::make_shared<TAppParticle>();
    p->Package = this;
    Particles.push_back(std::move(p));
    // The blend is not known until the particle is taken, so it gets a slot in both arrays. This
    // keeps each array at least as long as made_.
    AlphaParticlesInUse.push_back(nullptr);
    LightParticlesInUse.push_back(nullptr);
    ++made_;
    return true;
}

// Asks DataMadeStopped only when the global refusal count has changed since the last look, which
// keeps the check cheap enough for each draw and take. This is also how a pool learns that another
// pool of the same Origin was refused.
bool TAppParticlePackage::_Stopped() {
    if (stopped_) return true;
    const uint64_t refusals = DataMadeRefusals();
    if (refusals == refusalsSeen_) return false;
    refusalsSeen_ = refusals;
    if (DataMadeStopped(Origin)) _Stop();
    return stopped_;
}

void TAppParticlePackage::_Stop() {
    // Clear reaches only the queue; the particles in use have to be unlinked below before their
    // slots go.
    Clear();
    for (auto* slots : {&AlphaParticlesInUse, &LightParticlesInUse}) {
        for (auto& p : *slots)
            if (p) p->Package = nullptr;
        slots->clear();
        slots->shrink_to_fit();
    }
    made_ = room_ = 0;
    held_.Set(0);
    stopped_ = true;
}

// The free particles plus those not yet made: with room 10, 4 made and 1 of them free, 1 + 10 - 4
// = 7.
int32_t TAppParticlePackage::FreeCount() const { return static_cast<int32_t>(Particles.size()) + room_ - made_; }

TAppParticlePtr TAppParticlePackage::_Take(std::vector<TAppParticlePtr>& slots, int32_t blend) {
    // The order matters: a stopped pool must not make anything, and a new particle is made only
    // when the queue has none to reuse.
    if (_Stopped() || (Particles.empty() && !_MakeOne())) return nullptr;
    // Both arrays have a slot for every particle, so a free particle always finds a free slot.
    size_t index = 0;
    while (index < slots.size() && slots[index]) ++index;
    if (index == slots.size()) return nullptr;
    TAppParticlePtr p = std::move(Particles.front());
    Particles.pop_front();
    p->blend = blend;
    p->MyPackageIndex = static_cast<int32_t>(index);
    // The slot and the caller now share ownership, while the queue has let go of the particle.
    slots[index] = p;
    return p;
}

TAppParticlePtr TAppParticlePackage::GetFreeParticleAlpha() { return _Take(AlphaParticlesInUse, 3); }

TAppParticlePtr TAppParticlePackage::GetFreeParticleLight() { return _Take(LightParticlesInUse, 4); }

int TAppParticlePackage::Draw(int32_t x, int32_t y) {
    // Asked here too, so that a refused file's particles vanish even if nothing takes a new one.
    if (_Stopped()) return 0;
    SetBlend(3);
    for (size_t i = 0; i < AlphaParticlesInUse.size(); ++i) {
        // Held here: drawing may give the particle back, which empties its slot.
        TAppParticlePtr p = AlphaParticlesInUse[i];
        if (p) p->Draw(x, y);
    }
    SetBlend(4);
    for (size_t i = 0; i < LightParticlesInUse.size(); ++i) {
        TAppParticlePtr p = LightParticlesInUse[i];
        if (p) p->Draw(x, y);
    }
    return 0;
}

// Relies on blend and MyPackageIndex being as _Take set them; if either is changed while the
// particle is in use, its slot is not found and it stays there. The pointer comparison makes a
// second return harmless, because the slot is by then empty or holds another particle. Image and
// curves stay attached until the next Reset.
int TAppParticlePackage::DestroyParticle(TAppParticle* p) {
    if (p == nullptr) return 0;
    std::vector<TAppParticlePtr>* slots = nullptr;
    if (p->blend == 3) slots = &AlphaParticlesInUse;
    if (p->blend == 4) slots = &LightParticlesInUse;
    if (slots == nullptr) return 0;
    const int32_t index = p->MyPackageIndex;
    if (index < 0 || static_cast<size_t>(index) >= slots->size()) return 0;
    if ((*slots)[static_cast<size_t>(index)].get() != p) return 0;
    TAppParticlePtr held = std::move((*slots)[static_cast<size_t>(index)]);
    (*slots)[static_cast<size_t>(index)] = nullptr;
    Particles.push_back(std::move(held));
    return 0;
}

int32_t TAppParticlePackage::CountInUse() const {
    int32_t n = 0;
    for (const auto& p : AlphaParticlesInUse)
        if (p) ++n;
    for (const auto& p : LightParticlesInUse)
        if (p) ++n;
    return n;
}

// ---------------------------------------------------------------------------------------------
// The particle

int TAppParticle::Free() {
    Img.reset();
    Gradient.reset();
    Transform.reset();
    WasEnded = 0;
    return 0;
}

int TAppParticle::Reset() {
    Started = 0;
    Img.reset();
    WasEnded = 0;
    r = g = b = 255;
    Alpha = 1.0f;
    ScaleX = ScaleY = 1.0f;
    Rotation = 0.0f;
    Per = 0.0f;
    vx = vy = 0.0f;
    Acc = 0.0f;
    StartVX = StartVY = 0.0f;
    Gradient.reset();
    Transform.reset();
    return 0;
}

float TAppParticle::UpdatePer(float cur, float target, float step, float speed) {
    // The leading :: picks the free function; without it the method would call itself.
    return ::UpdatePer(cur, target, step, speed);
}

float TAppParticle::TimeToPerStep(int32_t time, float fps) { return ::TimeToPerStep(time, fps); }

// For example 400 gives 359, and -90.7 is cut to -90 and becomes 270. A NaN fails the first
// comparison and must be caught before the cast to an integer, which is undefined for it.
int32_t TAppParticle::GravityTableIndex(float& angle) {
    if (angle > 359.0f) angle = 359.0f;
    if (std::isnan(angle)) return 0;
    if (angle >= 0.0f) return static_cast<int32_t>(angle);
    // Truncated toward zero first, as a positive angle is, then taken round the circle.
    int32_t a = static_cast<int32_t>(std::fmod(angle, 360.0f));
    if (a < 0) a += 360;
    return a;
}

void TAppParticle::_GravityStep() {
    const int32_t a = GravityTableIndex(GravityAngle);
    vx += GravityForce * CosTable[static_cast<size_t>(a)];
    vy += GravityForce * SinTable[static_cast<size_t>(a)];
}

int TAppParticle::Update() {
    if (Started == 0) {
        if (AppMilliSecs() < WaitTime) return 0;
        Started = 1;
        Per = 0.0f;
    }
    // Life comes first so that the colour and transform curves read this update's Per. It may give
    // the particle back to the pool, yet the remaining steps still run on it.
    UpdateLife();
    UpdateMove();
    UpdateAcc();
    UpdateRGB();
    UpdateTransform();
    return 0;
}

int TAppParticle::UpdateLife() {
    if (LifeTime <= 0) {
        // No life to run through: it is over at the first update, whatever the frame delta.
        Per = 1.0f;
    } else {
        const float step = TimeToPerStep(LifeTime, 60.0f);
        Per = UpdatePer(Per, 1.0f, step, -1.0f);
    }
    // WasEnded delays the return by one update, so the state at the end of the curves is drawn.
    // Even a particle with no life time is therefore drawn before it goes.
    if (Per == 1.0f) {
        if (WasEnded != 0) Destroy();
        WasEnded = 1;
    }
    return 0;
}

int TAppParticle::UpdateMove() {
    x += vx * delta;
    y += vy * delta;
    // Gravity comes after the move, so it first shows in the position at the next update.
    if (GravityForce != 0.0f) _GravityStep();
    return 0;
}

// Accelerates along the starting velocity, not the current one, so the change is linear. With
// StartVX 3, Acc 0.1 and delta 1, vx goes 3, 3.3, 3.6; a negative Acc slows the particle and then
// reverses it. One created at rest is not affected.
int TAppParticle::UpdateAcc() {
    if (Acc != 0.0f) {
        vx += Acc * StartVX * delta;
        vy += Acc * StartVY * delta;
    }
    return 0;
}

int TAppParticle::UpdateRGB() {
    if (Gradient) Gradient->PutToVar(r, g, b, Alpha, Per);
    return 0;
}

int TAppParticle::UpdateTransform() {
    if (Transform) Transform->PutToVar(ScaleX, ScaleY, Rotation, Per);
    return 0;
}

int TAppParticle::Draw(int32_t px, int32_t py) {
    Update();
    if (Started == 0) return 0;
    SetScale(ScaleX, ScaleY);
    SetRotation(Rotation);
    SetAlpha(Alpha);
    SetColor(r, g, b);
    if (Img) DrawImg(Img, static_cast<float>(px) + x, static_cast<float>(py) + y, 0);
    else DrawRect(static_cast<float>(px) + x, static_cast<float>(py) + y, 1.0f, 1.0f);
    return 0;
}

int TAppParticle::Destroy() {
    // Package is null once the pool has dropped the particle, and then there is nothing to return
    // to.
    if (Package) Package->DestroyParticle(this);
    return 0;
}

int TAppParticle::MoveInTime(int32_t ms) {
    WaitTime -= ms;
    // A particle whose wait is longer than ms only has its wait shortened: with 800 left and ms
    // 500 it still waits 300.
    if (!(AppMilliSecs() > WaitTime)) return 0;
    if (ms > LifeTime) {
        Destroy();
        return 0;
    }
    Per = LifeTime > 0 ? static_cast<float>(ms) / static_cast<float>(LifeTime) : 1.0f;
    const float t = static_cast<float>(ms) / 1000.0f;
    // Without gravity the velocity is taken as constant, so one multiplication covers the flight:
    // vx 2 over 500 ms gives 2 * 60 * 0.5 = 60 pixels. Gravity changes the velocity at each step
    // and needs the loop below.
    if (GravityForce == 0.0f) {
        x += vx * 60.0f * t;
        y += vy * 60.0f * t;
        return 0;
    }
    // Stepped frame by frame for at most PrefillFramesLimit frames: a particle that has fallen
    // that long is far off the screen, and a long life must not freeze the pre-fill.
    const int32_t n = std::min(TruncToInt(t * 60.0f), PrefillFramesLimit);
    for (int32_t i = 0; i <= n; ++i) {
        x += vx;
        y += vy;
        _GravityStep();
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------

TAppParticlePtr CreateAppParticle(TAppParticlePackage* package, const TImgPtr& img, float x, float y, int32_t wait,
                                  int32_t life, int32_t blend, float vx, float vy, float acc, float gravityAngle,
                                  float gravityForce) {
    if (package == nullptr) return nullptr;
    // Stays null for a blend other than 3 or 4, and the caller then gets null.
    TAppParticlePtr p;
    if (blend == 3) p = package->GetFreeParticleAlpha();
    if (blend == 4) p = package->GetFreeParticleLight();
    if (!p) return nullptr;
    // Must come before the assignments below, because it clears the velocity, acceleration and
    // image. It also removes the curves of the previous life, so a gradient or transform has to be
    // attached after this function returns.
    p->Reset();
    p->x = x;
    p->y = y;
    p->blend = blend;
    p->GravityForce = gravityForce;
    p->GravityAngle = gravityAngle;
    p->vx = vx;
    p->vy = vy;
    p->StartVX = vx;
    p->StartVY = vy;
    p->Acc = acc;
    p->Img = img;
    p->WaitTime = AppMilliSecs() + wait;
    p->LifeTime = life;
    return p;
}
