package AngularJS;

public class TransactionObject {
    // resource 160
}
