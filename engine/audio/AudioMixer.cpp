/*
 * Builds a mixer's group tree from JSON and works out how loud a group is. Parse creates the
 * groups first and links their parents second. Afterwards SetFloat changes a parameter's decibels,
 * and Gain reads them afresh on its way up to the root, so a change counts from the next call.
 */
#include "engine/audio/AudioMixer.h"

#include <boost/json.hpp>
#include <cmath>
#include <stdexcept>

namespace engine {

float AudioMixerGroup::Gain() const {
  float gain = 1;
  for (const AudioMixerGroup* g = this; g; g = g->parent_) {
    if (g->parameter_.empty()) continue;
    float db = 0;
    g->mixer_.GetFloat(g->parameter_, db);
    // Gains multiply where decibels add: a group at -20 dB under a parent at -20 dB gives 0.1 *
    // 0.1 = 0.01.
    gain *= AudioMixer::GainOf(db);
  }
  return gain;
}

float AudioMixer::GainOf(float decibels) {
  return decibels <= -80 ? 0.0f : std::pow(10.0f, decibels / 20);
}

std::unique_ptr<AudioMixer> AudioMixer::Parse(std::string name, std::string_view json) {
  auto fail = [&](const std::string& why) -> std::runtime_error {
    return std::runtime_error("Audio mixer " + name + ": " + why);
  };
  boost::system::error_code ec;
  boost::json::value doc = boost::json::parse(json, ec);
  if (ec) throw fail("not JSON (" + ec.message() + ")");
  const boost::json::array* groups = nullptr;
  if (auto* o = doc.if_object(); o && o->contains("groups")) groups = o->at("groups").if_array();
  if (!groups) throw fail("no list of groups");
  std::unique_ptr<AudioMixer> mixer(new AudioMixer(name));
  std::vector<std::string> parents;
  for (size_t i = 0; i < groups->size(); ++i) {
    auto* g = (*groups)[i].if_object();
    auto text = [&](const char* key) -> std::string {
      // An entry that is no object reads as having no keys, and so fails below for want of a name.
      if (!g || !g->contains(key)) return "";
      if (auto* s = g->at(key).if_string()) return std::string(*s);
      throw fail("groups[" + std::to_string(i) + "]." + key + " is not a text");
    };
    std::string groupName = text("name");
    if (groupName.empty()) throw fail("groups[" + std::to_string(i) + "] has no name");
    if (mixer->FindGroup(groupName)) throw fail("two groups named " + groupName);
    auto group = std::unique_ptr<AudioMixerGroup>(new AudioMixerGroup(*mixer, groupName));
    group->parameter_ = text("volume");
    // Groups that name the same parameter share one value; emplace keeps the entry already there.
    if (!group->parameter_.empty()) mixer->parameters_.emplace(group->parameter_, 0.0f);
    parents.push_back(text("parent"));
    mixer->groups_.push_back(std::move(group));
  }
  // Runs once all groups exist, so a child may be listed before its parent; parents[i] belongs to
  // groups_[i].
  for (size_t i = 0; i < parents.size(); ++i) {
    if (parents[i].empty()) continue;
    AudioMixerGroup* parent = mixer->FindGroup(parents[i]);
    if (!parent)
      throw fail("the group " + mixer->groups_[i]->name_ + " has no parent " + parents[i]);
    // The links made so far hold no circle, so the walk ends. With A under B and B under A, A is
    // linked first; for B the walk goes from A to B and throws.
    for (AudioMixerGroup* p = parent; p; p = p->parent_) {
      if (p == mixer->groups_[i].get()) throw fail("the groups' parents go round in a circle");
    }
    mixer->groups_[i]->parent_ = parent;
  }
  return mixer;
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
  for (auto& g : groups_) {
    if (g->name_ == name) return g.get();
  }
  return nullptr;
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
  auto it = parameters_.find(parameter);
  if (it == parameters_.end()) return false;
  it->second = decibels;
  return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& decibels) const {
  auto it = parameters_.find(parameter);
  if (it == parameters_.end()) return false;
  decibels = it->second;
  return true;
}

}  // namespace engine
