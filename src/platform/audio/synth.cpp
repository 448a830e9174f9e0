#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace aero::synth {
namespace {

constexpr double kTau = 6.283185307179586;
constexpr double kRate = kSampleRate;

using Buffer = std::vector<float>;

std::uint32_t fnv1a(std::string_view text) {
  std::uint32_t h = 2166136261u;
  for (unsigned char ch : text) {
    h ^= ch;
    h *= 16777619u;
  }
  return h;
}

// xorshift32: portable and cheap; std::mt19937 distributions differ between libraries.
struct Rng {
  std::uint32_t s;
  explicit Rng(std::uint32_t seed) : s(seed ? seed : 0x9e3779b9u) {}
  std::uint32_t next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  }
  float uniform() { return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); }  // [0, 1)
  float bipolar() { return uniform() * 2.0f - 1.0f; }
};

std::size_t frames(double seconds) {
  return std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(seconds * kRate)));
}

// One-pole low-pass coefficient for a cutoff in Hz.
float lowpassCoeff(double hz) { return static_cast<float>(1.0 - std::exp(-kTau * hz / kRate)); }

// Linear fades at both ends so no clip starts or ends with a click.
void fadeEnds(Buffer& b, double inSeconds, double outSeconds) {
  std::size_t in = std::min(b.size(), frames(inSeconds));
  std::size_t out = std::min(b.size(), frames(outSeconds));
  for (std::size_t i = 0; i < in; ++i) b[i] *= static_cast<float>(i) / in;
  for (std::size_t i = 0; i < out; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / out;
}

// Scales to the peak `level` and rounds to 16 bits.
std::vector<std::int16_t> finish(const Buffer& b, float level) {
  float peak = 0;
  for (float v : b) peak = std::max(peak, std::fabs(v));
  float scale = peak > 0 ? level * 32767.0f / peak : 0.0f;
  std::vector<std::int16_t> out(b.size());
  for (std::size_t i = 0; i < b.size(); ++i)
    out[i] = static_cast<std::int16_t>(std::lround(std::clamp(b[i] * scale, -32767.0f, 32767.0f)));
  return out;
}

// A bright, slightly rich partial mix used by chimes and jingles.
float bell(double phase) {
  return static_cast<float>(std::sin(phase) + 0.35 * std::sin(2 * phase) + 0.12 * std::sin(3 * phase));
}

// Adds one decaying note starting at `start` seconds.
void addNote(Buffer& b, double start, double hz, double seconds, double decay, float gain) {
  std::size_t s0 = frames(start);
  std::size_t n = frames(seconds);
  std::size_t attack = frames(0.003);
  std::size_t release = frames(0.01);
  for (std::size_t i = 0; i < n && s0 + i < b.size(); ++i) {
    double t = i / kRate;
    float env = static_cast<float>(std::exp(-t / decay));
    if (i < attack) env *= static_cast<float>(i) / attack;
    if (i + release > n) env *= static_cast<float>(n - i) / release;
    b[s0 + i] += gain * env * bell(kTau * hz * t);
  }
}

// ---- recipes ------------------------------------------------------------------------------

enum class Kind { Click, Notes, Sweep, Noise, Screech, Whoosh, Horn, Prompt, Engine, Wind, Music, Alarm };

struct Recipe {
  const char* name;
  Kind kind;
  float a, b, c;     // meaning depends on the kind (see make())
  float seconds;
  float level;       // peak, 0..1 of full scale
  const char* notes; // semitone steps for Notes ("0 4 7 12"), empty otherwise
};

// The game's clip names. One-shot effects and spoken prompts come first, loops last.
// Prompts stand in for recorded voice lines: a short syllable phrase shaped by the name.
const Recipe kRecipes[] = {
    // name                            kind         a       b      c      sec   level notes
    {"buttonClickSound",               Kind::Click, 1800,   0.3f,  0,     0.06f, 0.8f, ""},
    {"typing_Sound",                   Kind::Click, 3200,   0.6f,  0,     0.035f, 0.8f, ""},
    {"explosionSound",                 Kind::Noise, 500,    1.0f,  2.5f,  1.6f, 0.9f, ""},
    {"splashSound",                    Kind::Noise, 3500,   0.2f,  0,     0.9f, 0.8f, ""},
    {"collectSound",                   Kind::Notes, 880,    0.07f, 0.08f, 0,    0.8f, "0 4 7 12"},
    {"star_Sound",                     Kind::Notes, 1046,   0.06f, 0.12f, 0,    0.7f, "12 19 24 31"},
    {"landing_in",                     Kind::Sweep, 700,    300,   0.25f, 0.7f, 0.7f, ""},
    {"landing_out",                    Kind::Sweep, 300,    700,   0.25f, 0.7f, 0.7f, ""},
    {"LandedSuccessfully",             Kind::Prompt, 4,     190,   0,     0,    0.8f, ""},
    {"mission_complete",               Kind::Notes, 523,    0.16f, 0.2f,  0,    0.8f, "0 4 7 12 7 12"},
    {"mission_failed",                 Kind::Notes, 392,    0.22f, 0.25f, 0,    0.8f, "7 3 0 -5"},
    {"follow_route_line",              Kind::Prompt, 4,     180,   0,     0,    0.8f, ""},
    {"out_of_route",                   Kind::Prompt, 3,     210,   0,     0,    0.8f, ""},
    {"pass_through_squares",           Kind::Prompt, 5,     185,   0,     0,    0.8f, ""},
    {"slow_speed_down",                Kind::Prompt, 4,     170,   -1,    0,    0.8f, ""},
    {"increase_speed",                 Kind::Prompt, 4,     175,   1,     0,    0.8f, ""},
    {"Welldone",                       Kind::Prompt, 2,     200,   0,     0,    0.8f, ""},
    {"brake",                          Kind::Screech, 2400, 1800,  0,     0.8f, 0.7f, ""},
    {"lovely_seaside",                 Kind::Prompt, 5,     195,   0,     0,    0.8f, ""},
    {"dont_worry",                     Kind::Prompt, 3,     185,   0,     0,    0.8f, ""},
    {"oh_my_gosh",                     Kind::Prompt, 3,     220,   1,     0,    0.8f, ""},
    {"the_engine_is_almost_to_blow",   Kind::Prompt, 7,     200,   0,     0,    0.8f, ""},
    {"thunder_audio",                  Kind::Noise, 260,    0.6f,  1.3f,  2.8f, 0.9f, ""},
    {"click",                          Kind::Click, 2200,   0.3f,  0,     0.05f, 0.8f, ""},
    {"checkpoint_sound",               Kind::Notes, 988,    0.09f, 0.1f,  0,    0.7f, "0 7"},
    {"car_horn",                       Kind::Horn,  400,    0,     0,     0.6f, 0.7f, ""},
    {"car_cross",                      Kind::Whoosh, 1500,  0,     0,     0.8f, 0.7f, ""},
    {"win_sound",                      Kind::Notes, 523,    0.1f,  0.18f, 0,    0.8f, "0 4 7 12 16 19 24"},
    // Loops: whole cycles of every partial fit the loop, noise is cross-faded at the seam.
    {"engine_loop",                    Kind::Engine, 62,    0.15f, 28,    1.0f, 0.5f, ""},
    {"jet_engine_loop",                Kind::Engine, 118,   0.6f,  0,     1.0f, 0.5f, ""},
    {"airplane_sound",                 Kind::Engine, 80,    0.25f, 32,    1.0f, 0.5f, ""},
    {"fly_wind_loop",                  Kind::Wind,  900,    0,     0,     2.0f, 0.5f, ""},
    {"background_music",               Kind::Music, 262,    0,     0,     4.0f, 0.4f, ""},
    {"menu_music",                     Kind::Music, 294,    1,     0,     4.0f, 0.4f, ""},
    {"puzzle_music",                   Kind::Music, 330,    2,     0,     4.0f, 0.4f, ""},
    {"fuel_alarm",                     Kind::Alarm, 880,    660,   0,     1.0f, 0.6f, ""},
};

const Recipe* findRecipe(const std::string& name) {
  for (const Recipe& r : kRecipes)
    if (name == r.name) return &r;
  return nullptr;
}

std::vector<int> parseSteps(const char* text) {
  std::vector<int> steps;
  std::string_view s(text);
  while (!s.empty()) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    if (s.empty()) break;
    std::size_t used = 0;
    steps.push_back(std::stoi(std::string(s), &used));
    s.remove_prefix(std::min(used, s.size()));
  }
  return steps;
}

// a: tone Hz, b: noise share.
Buffer click(const Recipe& r, Rng& rng) {
  Buffer b(frames(r.seconds));
  for (std::size_t i = 0; i < b.size(); ++i) {
    double t = i / kRate;
    b[i] = static_cast<float>(std::sin(kTau * r.a * t) * std::exp(-t / (r.seconds / 5)) +
                              r.b * rng.bipolar() * std::exp(-t / 0.004));
  }
  fadeEnds(b, 0.0005, 0.005);
  return b;
}

// a: base Hz, b: seconds between notes, c: decay time constant; notes: semitones.
Buffer notes(const Recipe& r) {
  std::vector<int> steps = parseSteps(r.notes);
  double ring = r.c * 5;
  Buffer b(frames(r.b * (steps.size() - 1) + ring));
  for (std::size_t i = 0; i < steps.size(); ++i)
    addNote(b, r.b * i, r.a * std::pow(2.0, steps[i] / 12.0), ring, r.c, 1.0f);
  return b;
}

// a -> b Hz (exponential glide), c: share of motor whir noise.
Buffer sweep(const Recipe& r, Rng& rng) {
  Buffer b(frames(r.seconds));
  double phase = 0;
  float lp = 0, k = lowpassCoeff(800);
  for (std::size_t i = 0; i < b.size(); ++i) {
    double u = static_cast<double>(i) / b.size();
    phase += kTau * r.a * std::pow(r.b / r.a, u) / kRate;
    lp += k * (rng.bipolar() - lp);
    b[i] = static_cast<float>(std::tanh(2.5 * std::sin(phase))) * 0.6f + r.c * 4 * lp;
  }
  fadeEnds(b, 0.02, 0.08);
  return b;
}

// a: low-pass Hz, b: share of the initial crack, c: rumble rate in Hz (0: none).
Buffer noiseBurst(const Recipe& r, Rng& rng) {
  Buffer b(frames(r.seconds));
  float lp1 = 0, lp2 = 0, k = lowpassCoeff(r.a);
  double rumblePhase = rng.uniform() * kTau;
  for (std::size_t i = 0; i < b.size(); ++i) {
    double t = i / kRate;
    float white = rng.bipolar();
    lp1 += k * (white - lp1);
    lp2 += k * (lp1 - lp2);
    double env = std::exp(-t / (r.seconds / 4));
    double rumble = r.c > 0 ? 0.55 + 0.45 * std::sin(kTau * r.c * t + rumblePhase + 3 * std::sin(kTau * 0.7 * t)) : 1.0;
    double crack = r.b * std::exp(-t / 0.03) * white * 0.5;
    b[i] = static_cast<float>((lp2 * 3.0 * rumble + crack) * env);
  }
  fadeEnds(b, 0.003, 0.1);
  return b;
}

// a -> b Hz tyre squeal over filtered noise.
Buffer screech(const Recipe& r, Rng& rng) {
  Buffer b(frames(r.seconds));
  double phase = 0;
  float lp = 0, k = lowpassCoeff(3000);
  for (std::size_t i = 0; i < b.size(); ++i) {
    double u = static_cast<double>(i) / b.size();
    double hz = r.a + (r.b - r.a) * u + 40 * std::sin(kTau * 9 * u);
    phase += kTau * hz / kRate;
    lp += k * (rng.bipolar() - lp);
    b[i] = static_cast<float>(0.5 * std::tanh(3 * std::sin(phase)) + 1.2 * lp) *
           static_cast<float>(std::exp(-u * 1.5));
  }
  fadeEnds(b, 0.01, 0.1);
  return b;
}

// a: band centre Hz; swells in and out like a vehicle passing.
Buffer whoosh(const Recipe& r, Rng& rng) {
  Buffer b(frames(r.seconds));
  float lp = 0, hp = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    double u = static_cast<double>(i) / b.size();
    float k = lowpassCoeff(r.a * (0.5 + u));
    lp += k * (rng.bipolar() - lp);
    hp += lowpassCoeff(150) * (lp - hp);
    double env = std::sin(kTau * 0.5 * u);
    b[i] = static_cast<float>((lp - hp) * env * env);
  }
  return b;
}

// a: lower horn pitch Hz; two reedy tones a major third apart.
Buffer horn(const Recipe& r) {
  Buffer b(frames(r.seconds));
  float lp = 0, k = lowpassCoeff(2000);
  for (std::size_t i = 0; i < b.size(); ++i) {
    double t = i / kRate;
    double saw1 = 2 * std::fmod(r.a * t, 1.0) - 1;
    double saw2 = 2 * std::fmod(r.a * 1.26 * t, 1.0) - 1;
    lp += k * (static_cast<float>(saw1 + saw2) - lp);
    b[i] = lp;
  }
  fadeEnds(b, 0.01, 0.05);
  return b;
}

// A spoken-prompt stand-in. a: syllables, b: voice pitch Hz, c: contour (-1 falling,
// 1 rising, 0 level). Formants and syllable lengths come from the name.
Buffer prompt(const Recipe& r, Rng& rng) {
  int syllables = std::max(1, static_cast<int>(r.a));
  std::vector<double> lengths(syllables);
  double total = 0.05;
  for (double& l : lengths) {
    l = 0.13 + 0.09 * rng.uniform();
    total += l + 0.04;
  }
  Buffer b(frames(total + 0.05));
  std::size_t pos = frames(0.05);
  double phase = 0;
  for (int s = 0; s < syllables; ++s) {
    double formant = 500 + 1500 * rng.uniform();
    double u0 = static_cast<double>(s) / syllables;
    std::size_t n = frames(lengths[s]);
    for (std::size_t i = 0; i < n && pos + i < b.size(); ++i) {
      double u = u0 + (static_cast<double>(i) / n) / syllables;
      double hz = r.b * (1 + 0.25 * r.c * (u - 0.5)) * (1 + 0.02 * std::sin(kTau * 5.5 * (pos + i) / kRate));
      phase += kTau * hz / kRate;
      double v = 0;
      for (int h = 1; h <= 12; ++h) {
        double d = (h * hz - formant) / 350.0;
        v += std::sin(h * phase) * (0.3 / h + std::exp(-d * d));
      }
      double env = std::sin(kTau * 0.5 * static_cast<double>(i) / n);
      b[pos + i] = static_cast<float>(v * env);
    }
    pos += n + frames(0.04);
  }
  return b;
}

// a: fundamental Hz, b: noise share, c: propeller chop Hz (0: none). All rounded to whole
// cycles per loop.
Buffer engine(const Recipe& r, Rng& rng) {
  std::size_t n = frames(r.seconds);
  double T = static_cast<double>(n) / kRate;
  auto whole = [T](double hz) { return std::max(1.0, std::round(hz * T)) / T; };
  double f0 = whole(r.a);
  double chop = r.c > 0 ? whole(r.c) : 0;
  double phases[10];
  for (double& p : phases) p = rng.uniform() * kTau;
  // Noise rendered a little longer and folded over the seam.
  std::size_t m = frames(0.05);
  Buffer raw(n + m);
  float lp = 0, k = lowpassCoeff(1200);
  for (float& v : raw) {
    lp += k * (rng.bipolar() - lp);
    v = lp;
  }
  Buffer b(n);
  for (std::size_t i = 0; i < n; ++i) {
    double t = i / kRate;
    double tone = 0;
    for (int h = 1; h <= 10; ++h) tone += std::sin(kTau * f0 * h * t + phases[h - 1]) / h;
    if (chop > 0) tone *= 1 - 0.35 * (0.5 + 0.5 * std::sin(kTau * chop * t));
    float nz = raw[i];
    if (i < m) nz = raw[i] * (static_cast<float>(i) / m) + raw[n + i] * (1 - static_cast<float>(i) / m);
    b[i] = static_cast<float>(tone) + r.b * 6 * nz;
  }
  return b;
}

// a: low-pass Hz; filtered noise with one slow gust per loop, cross-faded at the seam.
Buffer wind(const Recipe& r, Rng& rng) {
  std::size_t n = frames(r.seconds);
  std::size_t m = frames(0.2);
  Buffer raw(n + m);
  float lp1 = 0, lp2 = 0, k = lowpassCoeff(r.a);
  for (float& v : raw) {
    lp1 += k * (rng.bipolar() - lp1);
    lp2 += k * (lp1 - lp2);
    v = lp2;
  }
  Buffer b(n);
  for (std::size_t i = 0; i < n; ++i) {
    float v = raw[i];
    if (i < m) {
      float w = static_cast<float>(i) / m;
      v = raw[i] * w + raw[n + i] * (1 - w);
    }
    b[i] = v * static_cast<float>(0.7 + 0.3 * std::sin(kTau * static_cast<double>(i) / n));
  }
  return b;
}

// a: key root Hz, b: variation (which progression). A 16-step arpeggio over four chords with
// a bass note per chord; every note dies out within its step, so the loop seam is silent.
Buffer music(const Recipe& r) {
  static const int kProgressions[3][4] = {{0, 9, 5, 7}, {0, 5, 9, 7}, {0, 7, 9, 5}};
  const int* prog = kProgressions[static_cast<int>(r.b) % 3];
  Buffer b(frames(r.seconds));
  double chordSeconds = r.seconds / 4;
  double stepSeconds = chordSeconds / 4;
  for (int c = 0; c < 4; ++c) {
    int root = prog[c];
    bool minor = root == 9;
    int chord[4] = {0, minor ? 3 : 4, 7, 12};
    for (int s = 0; s < 4; ++s) {
      double hz = r.a * std::pow(2.0, (root + chord[s]) / 12.0) * 2;
      addNote(b, c * chordSeconds + s * stepSeconds, hz, stepSeconds, stepSeconds / 4, 0.5f);
    }
    addNote(b, c * chordSeconds, r.a * std::pow(2.0, root / 12.0) / 2, chordSeconds, chordSeconds / 3, 0.8f);
  }
  return b;
}

// a, b: the two beep pitches Hz; each beep fills a quarter of the loop.
Buffer alarm(const Recipe& r) {
  std::size_t n = frames(r.seconds);
  Buffer b(n);
  std::size_t beep = n / 4;
  std::size_t fade = frames(0.005);
  for (int k = 0; k < 2; ++k) {
    double hz = k == 0 ? r.a : r.b;
    std::size_t s0 = k * n / 2;
    for (std::size_t i = 0; i < beep; ++i) {
      float env = 1;
      if (i < fade) env = static_cast<float>(i) / fade;
      if (i + fade > beep) env = static_cast<float>(beep - i) / fade;
      b[s0 + i] = env * static_cast<float>(std::tanh(2 * std::sin(kTau * hz * i / kRate)));
    }
  }
  return b;
}

Buffer make(const Recipe& r) {
  Rng rng(fnv1a(r.name));
  switch (r.kind) {
    case Kind::Click: return click(r, rng);
    case Kind::Notes: return notes(r);
    case Kind::Sweep: return sweep(r, rng);
    case Kind::Noise: return noiseBurst(r, rng);
    case Kind::Screech: return screech(r, rng);
    case Kind::Whoosh: return whoosh(r, rng);
    case Kind::Horn: return horn(r);
    case Kind::Prompt: return prompt(r, rng);
    case Kind::Engine: return engine(r, rng);
    case Kind::Wind: return wind(r, rng);
    case Kind::Music: return music(r);
    case Kind::Alarm: return alarm(r);
  }
  return Buffer(1);
}

}  // namespace

std::vector<std::int16_t> tone(float hz, float seconds, float level) {
  Buffer b(frames(seconds));
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<float>(std::sin(kTau * hz * i / kRate));
  fadeEnds(b, 0.005, 0.005);
  return finish(b, level);
}

std::vector<std::int16_t> noise(float seconds, float level, std::uint32_t seed) {
  Rng rng(seed);
  Buffer b(frames(seconds));
  for (float& v : b) v = rng.bipolar();
  // Scale without renormalising, so the level is a bound rather than the exact peak.
  std::vector<std::int16_t> out(b.size());
  for (std::size_t i = 0; i < b.size(); ++i) out[i] = static_cast<std::int16_t>(std::lround(b[i] * level * 32767.0f));
  return out;
}

const std::vector<std::string>& defaultClipNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (const Recipe& r : kRecipes) v.emplace_back(r.name);
    return v;
  }();
  return names;
}

bool hasDefault(const std::string& name) { return findRecipe(name) != nullptr; }

bool defaultLoops(const std::string& name) {
  const Recipe* r = findRecipe(name);
  return r && (r->kind == Kind::Engine || r->kind == Kind::Wind || r->kind == Kind::Music ||
               r->kind == Kind::Alarm);
}

bool defaultIsSpeech(const std::string& name) {
  const Recipe* r = findRecipe(name);
  return r && r->kind == Kind::Prompt;
}

std::shared_ptr<AudioClip> makeDefault(const std::string& name) {
  const Recipe* r = findRecipe(name);
  if (!r) return nullptr;
  return AudioClip::fromSamples(name, kSampleRate, 1, finish(make(*r), r->level));
}

}  // namespace aero::synth
