#include "bench/shadow_job.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>

namespace {

void Require(HRESULT result, const char* what) {
  if (result != S_OK) {
    std::fprintf(stderr, "%s failed: 0x%08lx\n", what, static_cast<unsigned long>(result));
    std::abort();
  }
}

}  // namespace

CShadowJob::CShadowJob(const std::vector<unsigned char>& object, int width, int height, const ShadowSettings& settings)
    : CShadowJob(new CComUmbracast(), object, width, height, settings) {
  m_component->AddRef();
}

CShadowJob::CShadowJob(IComUmbracast* shadower, const std::vector<unsigned char>& object, int width, int height,
                       const ShadowSettings& settings)
    : m_component(shadower), m_object(object), m_objectWidHei(width, height), m_objectPosition(0, 0) {
  Apply(settings);
  unsigned char* objectPixels = m_object.data();
  CIntPair* objectWidHei = &m_objectWidHei;
  CIntPair* objectPosition = &m_objectPosition;
  Require(m_component->GetShadowRect(&m_shadowWidHei, &m_shadowPosition, &objectPixels, &objectWidHei, &objectPosition),
          "GetShadowRect");
  m_shadow.assign(static_cast<std::size_t>(m_shadowWidHei.x) * m_shadowWidHei.y * 4, 0);
}

CShadowJob::~CShadowJob() { m_component->Release(); }

void CShadowJob::Apply(const ShadowSettings& settings) {
  m_component->SetParameters(&settings.shadowType, &settings.opacity, &settings.blur, &settings.offset, &settings.angle,
                             &settings.scale);
  m_component->SetBaseline(&settings.baseline);
}

void CShadowJob::Render() {
  unsigned char* shadowPixels = m_shadow.data();
  CIntPair* shadowWidHei = &m_shadowWidHei;
  CIntPair* shadowPosition = &m_shadowPosition;
  unsigned char* objectPixels = m_object.data();
  CIntPair* objectWidHei = &m_objectWidHei;
  CIntPair* objectPosition = &m_objectPosition;
  Require(m_component->RenderShadow(&shadowPixels, &shadowWidHei, &shadowPosition, &objectPixels, &objectWidHei,
                                    &objectPosition),
          "RenderShadow");
}
