// The invoice creation run: filled in by the run itself.
namespace invoicing {
}
