package transaction;

public class TransactionObject {
    // resource 16
}
