/*
 * Moves values between 0 and 1, one step per update. The time-based objects share StepToward,
 * which turns milliseconds into a step at 60 frames a second scaled by the frame factor; TPulsar
 * moves by its own speed instead. Reaching an end usually prepares the next leg in the same
 * update, by turning dp round, changing State or isWorking, or restarting Per. The creators set
 * the starting values.
 */
#include "engine/basics/Timers.h"

#include <cmath>

#include "engine/basics/Basics.h"
#include "engine/basics/AppTime.h"
#include "platform/Random.h"

namespace {

constexpr float kFps = 60.0f;

// One update's move of a value toward its target for a phase of `ms` milliseconds.
float StepToward(float cur, float target, int32_t ms) {
    // The speed of -1 makes UpdatePer scale the step by delta. For 500 ms the step is 1 / (0.5 *
    // 60), about 0.033, so a full sweep takes about 30 updates at delta 1.
    const float next = UpdatePer(cur, target, TimeToPerStep(ms, kFps), -1.0f);
    // A value that is not a number (set from outside, or a factor that is not one) arrives.
    return std::isnan(next) ? target : next;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Pulsars
// ---------------------------------------------------------------------------------------------

float TPulsar::Update() {
    if (std::isnan(p)) p = dp;
    // An endless speed over a frame of no length is no move at all (not NaN).
    if (!std::isnan(speed * delta)) MoveTowardTarget(p, dp, speed);
    // Exact comparison works because the move stops on dp and never passes it; p keeps the end
    // value as this update's result.
    if (p == dp) dp = (dp == 0.0f) ? 1.0f : 0.0f;
    return p;
}

float TTimePulsar::Update() {
    p = StepToward(p, dp, Time);
    if (p == dp) dp = (dp == 0.0f) ? 1.0f : 0.0f;
    return p;
}

float TAdvTimePulsar::Update() {
    switch (State) {
        case 0: return Update_Raise();
        case 1: return Update_Show();
        case 2: return Update_LieDown();
        case 3: return Update_Hide();
        default: return 0.0f;
    }
}

void TAdvTimePulsar::UpdatePer(int32_t time) {
    p = StepToward(p, dp, time);
    if (p < 0.0f) p = 0.0f;
    if (p > 1.0f) p = 1.0f;
}

bool TAdvTimePulsar::StepPhase(int32_t phase, float target) {
    // The move goes toward dp, while target only tests for arrival, so dp must already equal
    // target or the phase may never end.
    UpdatePer(Time[static_cast<size_t>(phase)]);
    if (p != target) return false;
    State = (phase + 1) % 4;
    return true;
}

float TAdvTimePulsar::Update_Raise() {
    dp = 1.0f;
    if (!StepPhase(0, 1.0f)) return p;
    p = 0.0f;  // the show phase counts from 0
    return 1.0f;
}

float TAdvTimePulsar::Update_Show() { return Hold(1, 1.0f); }

float TAdvTimePulsar::Update_LieDown() {
    if (StepPhase(2, 0.0f)) dp = 1.0f;
    return p;
}

float TAdvTimePulsar::Update_Hide() { return Hold(3, 0.0f); }

float TAdvTimePulsar::Hold(int32_t phase, float value) {
    if (StepPhase(phase, 1.0f)) {
        // Ends the use of p as a timer: show leaves p 1 and dp 0 for the fall, hide leaves p 0 and
        // dp 1 for the rise.
        p = value;
        dp = 1.0f - value;
    }
    return value;
}

// ---------------------------------------------------------------------------------------------
// Percenter
// ---------------------------------------------------------------------------------------------

float TPercenter::UpdateDelay() {
    p = StepToward(p, 1.0f, TimeDelay);
    if (!(p < 1.0f)) {
        // Time left over from the delay is dropped; the run starts from 0 on the next update.
        p = 0.0f;
        isWorking = 2;
    }
    return 0.0f;
}

float TPercenter::UpdateWorking() {
    p = StepToward(p, 1.0f, TimeToElapse);
    // Finish sets p to 1 before it is returned; later calls of Update give 0 while p itself stays
    // 1.
    if (!(p < 1.0f)) Finish();
    return p;
}

float TPercenter::Update() {
    if (isWorking == 1) return UpdateDelay();
    if (isWorking == 2) return UpdateWorking();
    return 0.0f;
}

void TPercenter::Start(int32_t timeToElapse, int32_t timeDelay) {
    p = 0.0f;
    TimeToElapse = timeToElapse;
    TimeDelay = timeDelay;
    isWorking = (TimeDelay != 0) ? 1 : 2;
}

void TPercenter::Finish() {
    p = 1.0f;
    isWorking = 0;
}

// ---------------------------------------------------------------------------------------------
// Timers
// ---------------------------------------------------------------------------------------------

void TAppTimer::Start() {
    Per = 0.0f;
    dPer = 1.0f;
}

int32_t TAppTimer::Update() {
    Per = StepToward(Per, dPer, Time);
    // Any overshoot is lost, so a period lasts a whole number of updates: 40 ms at delta 1 steps
    // by about 0.417 and signals on the third update, after 50 ms at 60 frames a second.
    if (Per == dPer) {
        Start();
        return 1;
    }
    return 0;
}

float TAppPerTimer::Count(int32_t loop) {
    Per = StepToward(Per, dPer, Time);
    if (Per > 1.0f) Per = (loop != 0) ? Per - 1.0f : 1.0f;
    if (loop != 0 && Per == 1.0f) Per = 0.0f;
    if (!(Per >= 0.0f)) Per = 0.0f;  // also catches NaN
    // The wrap above takes off only 1, so a Per of 2.5 is still 1.5 here.
    if (Per > 1.0f) Per = 1.0f;
    return Per;
}

void TAppPerTimer::Reset(int32_t time) {
    Time = time;
    Start();
}

// ---------------------------------------------------------------------------------------------
// Creators
// ---------------------------------------------------------------------------------------------

namespace {
// A pulsar starting at 0 or 1 at random (one draw of Rand(0, 1)), heading for the other end.
template <class Pulsar>
std::shared_ptr<Pulsar> RandomlyStarted() {
    auto pulsar = std::make_shared<Pulsar>();
    pulsar->p = static_cast<float>(Rand(0, 1));
    pulsar->dp = 1.0f - pulsar->p;
    return pulsar;
}

// A timer of time milliseconds, started.
template <class Timer>
std::shared_ptr<Timer> StartedTimer(int32_t time) {
    auto timer = std::make_shared<Timer>();
    timer->Time = time;
    timer->Start();
    return timer;
}
}  // namespace

std::shared_ptr<TPulsar> CreateAppPulsar(float speed) {
    auto pulsar = RandomlyStarted<TPulsar>();
    pulsar->speed = speed;
    return pulsar;
}

std::shared_ptr<TTimePulsar> CreateAppTimePulsar(int32_t time) {
    auto pulsar = RandomlyStarted<TTimePulsar>();
    pulsar->Time = time;
    return pulsar;
}

std::shared_ptr<TAdvTimePulsar> CreateAppAdvTimePulsar(int32_t raise, int32_t show, int32_t lieDown, int32_t hide) {
    auto pulsar = std::make_shared<TAdvTimePulsar>();
    pulsar->Time = {raise, show, lieDown, hide};
    pulsar->p = 0.0f;
    pulsar->dp = 1.0f;
    pulsar->State = 0;
    return pulsar;
}

std::shared_ptr<TPercenter> CreateAppPercenter(int32_t timeToElapse, int32_t delay) {
    auto percenter = std::make_shared<TPercenter>();
    // With timeToElapse 0 the percenter stays idle at p 0, so its Update returns 0 and not 1; a
    // negative time does start it.
    if (timeToElapse != 0) percenter->Start(timeToElapse, delay);
    return percenter;
}

std::shared_ptr<TAppTimer> CreateAppTimer(int32_t time) { return StartedTimer<TAppTimer>(time); }

std::shared_ptr<TAppPerTimer> CreateAppPerTimer(int32_t time) { return StartedTimer<TAppPerTimer>(time); }
