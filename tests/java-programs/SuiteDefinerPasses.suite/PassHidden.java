class PassHidden {
}
