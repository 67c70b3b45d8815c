// CShadowJob: one object pixmap, the shadow pixmap its shadow needs, and a
// shadower object set up for one shadow; Render() renders it the way a
// client does, through the interface's GetShadowRect and RenderShadow. The
// object is the linked class's or one that COM made from the DLL.
#pragma once
#include <vector>

#include "shadow/component/comumbracast.h"
#include "shadow/raster/int_pair.h"

struct ShadowSettings {
  int shadowType = CComUmbracast::SHADOW_WALL;
  float opacity = 1.0f;
  int blur = 31;
  CIntPair offset = CIntPair(10, 10);
  int angle = 30;
  float scale = 0.5f;
  float baseline = 1.0f;
};

class CShadowJob {
 public:
  // object: width x height pixels, 4 bytes each; the job keeps its own copy.
  // Renders on a new CComUmbracast of the linked code.
  CShadowJob(const std::vector<unsigned char>& object, int width, int height, const ShadowSettings& settings);
  // Renders on shadower, whose reference the job takes over.
  CShadowJob(IComUmbracast* shadower, const std::vector<unsigned char>& object, int width, int height,
             const ShadowSettings& settings);
  virtual ~CShadowJob();
  CShadowJob(const CShadowJob&) = delete;
  CShadowJob& operator=(const CShadowJob&) = delete;

  // Renders the shadow into the job's shadow pixmap; aborts the program on
  // E_FAIL, which a benchmark input never gives.
  virtual void Render();
  // Sets the shadower's parameters to settings; the shadow pixmap stays the
  // one measured for the job's own settings.
  virtual void Apply(const ShadowSettings& settings);
  virtual const std::vector<unsigned char>& GetShadow() const { return m_shadow; }
  virtual CIntPair GetShadowWidHei() const { return m_shadowWidHei; }
  virtual CIntPair GetObjectWidHei() const { return m_objectWidHei; }

 private:
  IComUmbracast* m_component;
  std::vector<unsigned char> m_object;
  std::vector<unsigned char> m_shadow;
  CIntPair m_objectWidHei;
  CIntPair m_objectPosition;
  CIntPair m_shadowWidHei;
  CIntPair m_shadowPosition;
};
