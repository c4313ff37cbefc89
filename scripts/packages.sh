# Debian packages the build and the tests need; sourced by the build and test scripts.
CPN_BUILD_PACKAGES=(
  build-essential cmake pkg-config
  juce-modules-source-data libstb-dev libcairo2-dev libpixman-1-dev libpango1.0-dev libfontconfig-dev fonts-liberation2 libx11-dev
  libxkbcommon-dev
)
CPN_TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev rapidjson-dev
  midicsv python3 locales-all clang libclang-rt-dev ardour
  xvfb xclip libxtst-dev fonts-dejavu-core xdotool x11-apps x11-utils openbox
)
