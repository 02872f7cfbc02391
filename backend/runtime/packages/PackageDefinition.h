// Stamps the runtime into one service package: `VANTORA_REST_PACKAGE(Tarvo::BUserApi, Traits)`
// gives the package's `Client` namespace its names for the runtime's class templates over the
// package's traits type, and its `Model` namespace the schema base; the templates are instantiated
// once, in the package's source file, by `VANTORA_REST_PACKAGE_INSTANTIATE(Traits)`.
#pragma once

#include "backend/runtime/ApiException.h"
#include "backend/runtime/ApiResponse.h"
#include "backend/runtime/ExceptionFactory.h"
#include "backend/runtime/GlobalConfiguration.h"
#include "backend/runtime/Multimap.h"

#define VANTORA_REST_PACKAGE(NS, TRAITS)                                           \
  extern template class backend::runtime::Configuration<TRAITS>;                   \
  extern template class backend::runtime::GlobalConfiguration<TRAITS>;             \
  namespace NS::Client {                                                           \
  using IReadableConfiguration = backend::runtime::IReadableConfiguration<TRAITS>; \
  using Configuration = backend::runtime::Configuration<TRAITS>;                   \
  using GlobalConfiguration = backend::runtime::GlobalConfiguration<TRAITS>;       \
  using ApiException = backend::runtime::ApiException<TRAITS>;                     \
  using ExceptionFactory = backend::runtime::ExceptionFactory;                     \
  using IApiResponse = backend::runtime::IApiResponse;                             \
  template <class T>                                                               \
  using ApiResponse = backend::runtime::ApiResponse<T>;                            \
  template <class K, class V>                                                      \
  using Multimap = backend::runtime::Multimap<K, V>;                               \
  }

#define VANTORA_REST_PACKAGE_INSTANTIATE(TRAITS)          \
  template class backend::runtime::Configuration<TRAITS>; \
  template class backend::runtime::GlobalConfiguration<TRAITS>;
